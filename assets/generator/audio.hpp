// Sound entries: speech through espeak-ng and synthesis through sox. Every
// WAV written is 44100 Hz, mono, signed 16-bit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "recipe.hpp"

namespace assetgen {

using Command = std::vector<std::string>;

// Options given to every sox run: -R fixes the random seed (noise, dither) so
// outputs repeat byte for byte, -D turns dither off, -V2 shows warnings so
// clipping can be caught.
Command sox_base();

// The commands that make a voice line: espeak-ng writes `raw`, sox trims,
// resamples and normalises it into `out`.
std::vector<Command> voice_commands(const VoiceSpec& details, const std::filesystem::path& raw,
                                    const std::filesystem::path& out);

// espeak-ng quietly uses its default voice for a variant it does not know, so
// the name is checked against the list it prints. Throws std::runtime_error.
void check_voice_variant(const std::string& variant);

// The commands that make a sound; part files are written into `scratch`.
std::vector<Command> sound_commands(const SoundSpec& details, const std::filesystem::path& scratch,
                                    const std::filesystem::path& out);

// Runs the commands in order. Throws std::runtime_error naming the failing
// command and its output if one fails, if sox reports clipping, or if the last
// command left no audio behind.
void run_commands(const std::vector<Command>& commands, const std::filesystem::path& out);

}  // namespace assetgen
