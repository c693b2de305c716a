#include "audio.hpp"

#include <set>
#include <sstream>
#include <stdexcept>

#include "process.hpp"

namespace assetgen {

namespace {

const Command kOutputFormat = {"-r", "44100", "-c", "1", "-b", "16", "-e", "signed-integer"};

void append(Command& to, const std::vector<std::string>& more) { to.insert(to.end(), more.begin(), more.end()); }

// sox -n as an input: given a rate so synth runs at 44100 Hz and no resampling is added.
Command synth_command(const SoundPart& part, const std::filesystem::path& out) {
  Command c = sox_base();
  append(c, {"-r", "44100", "-n"});
  append(c, kOutputFormat);
  c.push_back(out.string());
  if (part.silence) {
    append(c, {"trim", "0", std::to_string(*part.silence)});
  } else {
    c.push_back("synth");
    append(c, part.synth);
  }
  append(c, part.effects);
  return c;
}

}  // namespace

Command sox_base() { return {"sox", "-R", "-D", "-V2"}; }

std::vector<Command> voice_commands(const VoiceSpec& details, const std::filesystem::path& raw,
                                    const std::filesystem::path& out) {
  Command speak = {"espeak-ng", "-v", details.variant.empty() ? details.lang : details.lang + "+" + details.variant};
  if (details.speed) append(speak, {"-s", std::to_string(*details.speed)});
  if (details.pitch) append(speak, {"-p", std::to_string(*details.pitch)});
  // "--" so a text starting with '-' is spoken, not taken as an option.
  append(speak, {"-w", raw.string(), "--", details.text});

  Command tidy = sox_base();
  tidy.push_back(raw.string());
  append(tidy, kOutputFormat);
  tidy.push_back(out.string());
  // Trim silence at the start, then (reversed) at the end; resample, then
  // normalise last so the peak really is -1 dBFS in the written file.
  append(tidy, {"silence", "1", "0.01", "0.1%", "reverse", "silence", "1", "0.01", "0.1%", "reverse", "rate", "-v", "44100",
                "norm", "-1"});
  return {speak, tidy};
}

void check_voice_variant(const std::string& variant) {
  // Asked once per run; lines end in a file column such as "!v/f3".
  static const std::set<std::string> known = [] {
    std::set<std::string> names;
    ProcessResult r = run_process({"espeak-ng", "--voices=variant"});
    std::istringstream lines(r.output);
    for (std::string word; lines >> word;) {
      if (word.rfind("!v/", 0) == 0) names.insert(word.substr(3));
    }
    return names;
  }();
  // With no list (espeak-ng missing) the speech command itself reports the problem.
  if (!known.empty() && !known.count(variant))
    throw std::runtime_error("espeak-ng has no voice variant '" + variant + "' (see espeak-ng --voices=variant)");
}

std::vector<Command> sound_commands(const SoundSpec& details, const std::filesystem::path& scratch,
                                    const std::filesystem::path& out) {
  if (details.parts.size() == 1 && details.effects.empty()) return {synth_command(details.parts[0], out)};

  std::vector<Command> commands;
  Command join = sox_base();
  if (details.mix) join.push_back("-m");
  for (std::size_t i = 0; i < details.parts.size(); ++i) {
    auto part = scratch / ("part" + std::to_string(i) + ".wav");
    commands.push_back(synth_command(details.parts[i], part));
    join.push_back(part.string());
  }
  append(join, kOutputFormat);
  join.push_back(out.string());
  append(join, details.effects);
  commands.push_back(join);
  return commands;
}

void run_commands(const std::vector<Command>& commands, const std::filesystem::path& out) {
  for (const Command& c : commands) {
    ProcessResult r = run_process(c);
    std::string problem;
    if (!r.ok)
      problem = r.status;
    else if (c[0] == "sox" && r.output.find("clipped") != std::string::npos)
      problem = "samples clipped; lower the volume";
    if (!problem.empty()) {
      std::string msg = "command failed (" + problem + "): " + format_command(c);
      if (!r.output.empty()) msg += "\n" + r.output;
      while (!msg.empty() && msg.back() == '\n') msg.pop_back();
      throw std::runtime_error(msg);
    }
  }
  // espeak-ng exits 0 even when it could not write its file, so look.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(out, ec) || std::filesystem::file_size(out, ec) <= 44)
    throw std::runtime_error("no audio was written by: " + format_command(commands.back()));
}

}  // namespace assetgen
