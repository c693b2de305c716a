/*
 * Turns recipe JSON into checked entries, or throws RecipeError at the first thing wrong.
 * load_recipes reads the files in sorted order, parse_recipe walks the list in one document, and
 * parse_entry builds one entry according to its kind. The field readers mark each key they look
 * up, so done() must come after the last lookup on an object. Within an entry, the size is read
 * before the background and the defaults that depend on it. load_recipes also compares resource
 * paths across the files, including those taken by smaller copies.
 */
#include "recipe.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "hash.hpp"

namespace assetgen {

using nlohmann::json;

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw RecipeError(where + ": " + what); }

// Reads the fields of one JSON object, remembering which were used, so that a
// misspelt or unknown field is reported instead of silently ignored.
class Fields {
 public:
  // Keeps a reference to the object, not a copy, so obj must outlive this reader. The type check
  // here lets the other methods search obj_ without testing it again.
  Fields(const json& obj, std::string where) : obj_(obj), where_(std::move(where)) {
    if (!obj_.is_object()) fail(where_, "expected a JSON object, got " + std::string(obj_.type_name()));
  }

  const std::string& where() const { return where_; }

  // Marks the key as known even when it is absent. A field holding JSON null still gives a
  // pointer, so the callers' type checks refuse it.
  const json* find(const char* key) {
    used_.insert(key);
    auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
  }

  const json& need(const char* key) {
    const json* v = find(key);
    if (!v) fail(where_, std::string("missing field '") + key + "'");
    return *v;
  }

  std::string string(const char* key) {
    const json& v = need(key);
    if (!v.is_string()) bad_type(key, "a string", v);
    std::string s = v.get<std::string>();
    if (s.empty()) fail(where_, std::string("field '") + key + "' is empty");
    return s;
  }

  // Absent gives nullopt, but a field that is present must still be a non-empty string.
  std::optional<std::string> opt_string(const char* key) {
    if (!find(key)) return std::nullopt;
    return string(key);
  }

  double number(const char* key, double fallback, double lo, double hi) {
    const json* v = find(key);
    if (!v) return fallback;
    if (!v->is_number()) bad_type(key, "a number", *v);
    double d = v->get<double>();
    // Written as a negated inside test so that NaN, which fails both comparisons, is refused too.
    // The fallback above is returned unchecked.
    if (!(d >= lo && d <= hi)) out_of_range(key, v->dump(), lo, hi);
    return d;
  }

  std::optional<int> opt_int(const char* key, int lo, int hi) {
    const json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_number_integer()) bad_type(key, "an integer", *v);
    auto i = v->get<long long>();
    if (i < lo || i > hi) out_of_range(key, v->dump(), lo, hi);
    return static_cast<int>(i);
  }

  int integer(const char* key, int fallback, int lo, int hi) { return opt_int(key, lo, hi).value_or(fallback); }

  bool boolean(const char* key, bool fallback) {
    const json* v = find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) bad_type(key, "true or false", *v);
    return v->get<bool>();
  }

  // Every field present must have been asked for.
  void done() const {
    for (const auto& [key, value] : obj_.items()) {
      if (!used_.count(key)) fail(where_, "unknown field '" + key + "'");
    }
  }

  [[noreturn]] void bad_type(const char* key, const char* wanted, const json& got) const {
    fail(where_, std::string("field '") + key + "' must be " + wanted + ", got " + got.dump());
  }

 private:
  [[noreturn]] void out_of_range(const char* key, const std::string& got, double lo, double hi) const {
    auto num = [](double d) {
      // Whole limits become integers first, since json prints the double 4096 as 4096.0.
      json j = d;
      if (d == std::floor(d)) j = static_cast<long long>(d);
      return j.dump();
    };
    fail(where_, std::string("field '") + key + "' is " + got + ", must be between " + num(lo) + " and " + num(hi));
  }

  const json& obj_;
  std::string where_;
  std::set<std::string> used_;
};

// One integer means a square: 128 gives 128 by 128, while [200, 100] gives width 200 and height
// 100. A bad side is reported with the whole field as the recipe has it.
Size parse_size(Fields& f) {
  const json& v = f.need("size");
  auto side = [&](const json& s) {
    if (!s.is_number_integer()) f.bad_type("size", "an integer or [width, height]", v);
    auto i = s.get<long long>();
    if (i < 1 || i > kMaxImageSide)
      fail(f.where(), "field 'size' is " + v.dump() + ", each side must be between 1 and " + std::to_string(kMaxImageSide));
    return static_cast<int>(i);
  };
  if (v.is_array()) {
    if (v.size() != 2) f.bad_type("size", "an integer or [width, height]", v);
    return {side(v[0]), side(v[1])};
  }
  int s = side(v);
  return {s, s};
}

// The fallback serves only an absent field. parse_color knows neither the entry nor the field, so
// its message is wrapped with both.
Color color_field(Fields& f, const char* key, Color fallback) {
  const json* v = f.find(key);
  if (!v) return fallback;
  if (!v->is_string()) f.bad_type(key, "a colour string \"#RRGGBB\" or \"#RRGGBBAA\"", *v);
  try {
    return parse_color(v->get<std::string>());
  } catch (const RecipeError& e) {
    fail(f.where(), std::string("field '") + key + "': " + e.what());
  }
}

std::optional<Background> parse_background(Fields& f, Size size) {
  const json* v = f.find("background");
  if (!v) return std::nullopt;
  Fields b(*v, f.where() + " background");
  Background bg;
  std::string shape = b.string("shape");
  if (shape == "circle")
    bg.shape = Shape::Circle;
  else if (shape == "rounded")
    bg.shape = Shape::Rounded;
  else if (shape == "square")
    bg.shape = Shape::Square;
  else
    fail(b.where(), "shape '" + shape + "' is not one of circle, rounded, square");
  // color_field() would quietly take its fallback, so a required colour is looked for first.
  if (!b.find("color")) fail(b.where(), "missing field 'color'");
  bg.color = color_field(b, "color", {});
  bg.radius = b.number("radius", 0.2, 0.0, 0.5);
  if (const json* bj = b.find("border")) {
    Fields bf(*bj, b.where() + " border");
    Border border;
    // A border may take up to half the shorter side: 16 pixels for 48 by 32. The outer max keeps
    // the limit at 1 for a 1-pixel side, where half is 0. As 1 is the least value allowed, 0 can
    // only mean that the field is absent.
    border.width = bf.opt_int("width", 1, std::max(1, std::min(size.w, size.h) / 2)).value_or(0);
    if (border.width == 0) fail(bf.where(), "missing field 'width'");
    if (!bf.find("color")) fail(bf.where(), "missing field 'color'");
    border.color = color_field(bf, "color", {});
    bf.done();
    bg.border = border;
  }
  b.done();
  return bg;
}

// Resolves a source path: absolute paths stay, relative ones are inside assets_dir.
fs::path source_field(Fields& f, const char* key, const fs::path& assets_dir) {
  std::string s = f.string(key);
  fs::path p(s);
  if (p.is_relative()) {
    // Whole path components are compared, so a name such as a..b passes while ../x and x/../y are
    // refused.
    for (const auto& part : p) {
      if (part == "..") fail(f.where(), std::string("field '") + key + "' must not leave the assets folder: " + s);
    }
    p = assets_dir / p;
  }
  std::error_code ec;
  // The error_code form returns false on a file system error, so that too ends as a RecipeError
  // naming the entry.
  if (!fs::is_regular_file(p, ec)) fail(f.where(), std::string("field '") + key + "': no such file " + p.string());
  return p;
}

// Expects a code point that valid_codepoint() accepts; nothing is checked here. U+1F436 takes the
// last branch and gives F0 9F 90 B6.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// D800 to DFFF are UTF-16 surrogates, which may not appear in UTF-8.
bool valid_codepoint(unsigned long c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// Decodes UTF-8, or returns nullopt if it is malformed.
std::optional<std::vector<char32_t>> decode_utf8(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 110 means 2 bytes, 1110 means 3, 11110 means
    // 4. A stray continuation byte, or anything from F8 up, gives 0 and is refused.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return std::nullopt;
    // The mask drops the length bits: for 3 bytes, 0x7F >> 3 leaves the low four.
    unsigned long c = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (cb & 0x3F);
    }
    // Smallest value that needs each length, indexed by length. It turns away overlong forms: C0
    // 80 decodes to 0, below the 0x80 that two bytes require.
    static constexpr unsigned long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[len] || !valid_codepoint(c)) return std::nullopt;
    out.push_back(static_cast<char32_t>(c));
    i += len;
  }
  return out;
}

// "U+1F436" or "U+1F468 U+200D U+1F469", or the emoji itself as UTF-8.
void parse_emoji_text(Fields& f, EmojiSpec& e) {
  std::string s = f.string("emoji");
  if (s.size() > 2 && (s[0] == 'U' || s[0] == 'u') && s[1] == '+') {
    std::size_t i = 0;
    while (i < s.size()) {
      if (s[i] == ' ') {
        ++i;
        continue;
      }
      if (s.compare(i, 2, "U+") != 0 && s.compare(i, 2, "u+") != 0)
        fail(f.where(), "emoji '" + s + "': expected code points like U+1F436 separated by spaces");
      i += 2;
      std::size_t start = i;
      while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) ++i;
      // Six digits are enough for 10FFFF, and the cap keeps stoul() below from overflowing. The
      // digits must end at a space or the end of the string, so U+1F436x is refused.
      if (i == start || i - start > 6 || (i < s.size() && s[i] != ' '))
        fail(f.where(), "emoji '" + s + "': expected code points like U+1F436 separated by spaces");
      unsigned long c = std::stoul(s.substr(start, i - start), nullptr, 16);
      if (!valid_codepoint(c) || c == 0) fail(f.where(), "emoji '" + s + "': not a valid code point");
      e.codepoints.push_back(static_cast<char32_t>(c));
    }
  } else {
    auto cps = decode_utf8(s);
    if (!cps) fail(f.where(), "emoji is not valid UTF-8");
    e.codepoints = *cps;
  }
  if (e.codepoints.size() > 16) fail(f.where(), "emoji '" + s + "' is too long: one emoji is expected");
  // The text is rebuilt from the code points, so both spellings give the same bytes.
  for (char32_t c : e.codepoints) append_utf8(e.text, c);
}

// sox arguments: strings or numbers, kept in order.
std::vector<std::string> arg_list(Fields& f, const char* key, bool required) {
  const json* v = required ? &f.need(key) : f.find(key);
  std::vector<std::string> out;
  if (!v) return out;
  if (!v->is_array()) f.bad_type(key, "an array of strings and numbers", *v);
  for (const json& a : *v) {
    if (a.is_string() && !a.get<std::string>().empty())
      out.push_back(a.get<std::string>());
    else if (a.is_number_integer())
      out.push_back(std::to_string(a.get<long long>()));
    else if (a.is_number())
      out.push_back(a.dump());
    else
      f.bad_type(key, "an array of non-empty strings and numbers", *v);
  }
  if (required && out.empty()) fail(f.where(), std::string("field '") + key + "' is empty");
  return out;
}

// Leaves done() to the caller, because for a sound without 'parts' f is the reader of the whole
// entry.
SoundPart parse_part(Fields& f) {
  SoundPart p;
  if (f.find("silence")) {
    p.silence = f.number("silence", 0, 0.001, 60);
    if (f.find("synth")) fail(f.where(), "a part has either 'silence' or 'synth', not both");
  } else {
    p.synth = arg_list(f, "synth", true);
  }
  p.effects = arg_list(f, "effects", false);
  return p;
}

// A leading '-' is refused by default, as a command-line program would take such a value for an
// option.
bool is_name(const std::string& s, bool allow_dash_start = false) {
  if (s.empty() || (!allow_dash_start && s[0] == '-')) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

// Reads the fields common to all kinds, then those of the kind, and last derives the output names
// and the canonical text. A new kind's branch must set ext, e.details and any input files.
Entry parse_entry(const json& j, const std::string& file, std::size_t index, const fs::path& assets_dir) {
  std::string where = file + " entry " + std::to_string(index);
  // The path joins the message prefix before it is checked, so that even an error about 'kind'
  // names it. A value that is not an object is left for Fields to refuse.
  if (j.is_object()) {
    auto p = j.find("path");
    if (p != j.end() && p->is_string()) where += " (" + p->get<std::string>() + ")";
  }
  Fields f(j, where);
  Entry e;
  e.where = where;
  e.kind = f.string("kind");
  e.path = f.string("path");
  try {
    check_resource_path(e.path);
  } catch (const RecipeError& err) {
    fail(where, err.what());
  }
  // Looking it up marks it as known, or done() would refuse it.
  f.find("comment");  // free text for the recipe's reader

  std::string ext;
  if (e.kind == "emoji") {
    EmojiSpec s;
    parse_emoji_text(f, s);
    s.size = parse_size(f);
    s.background = parse_background(f, s.size);
    // Needs the background parsed first: the default is 0.7 on a background and 0.9 without one.
    s.scale = f.number("scale", s.background ? 0.7 : 0.9, 0.05, 1.0);
    e.inputs.push_back(kEmojiFont);
    e.details = std::move(s);
    ext = "png";
  } else if (e.kind == "svg") {
    SvgSpec s;
    s.source = source_field(f, "source", assets_dir);
    s.size = parse_size(f);
    s.background = parse_background(f, s.size);
    s.scale = f.number("scale", 1.0, 0.05, 1.0);
    e.inputs.push_back(s.source);
    e.details = std::move(s);
    ext = "png";
  } else if (e.kind == "text") {
    TextSpec s;
    s.text = f.string("text");
    if (!decode_utf8(s.text)) fail(where, "text is not valid UTF-8");
    s.size = parse_size(f);
    s.color = color_field(f, "color", {34, 34, 34, 255});
    // Defaults to a tenth of the shorter side, and the limit leaves at least 2 pixels between the
    // paddings: a side of 100 gives 10 and at most 49. The default is not range-checked, so a side
    // of 1, whose limit is -1, still works when the field is left out.
    s.padding = f.integer("padding", std::min(s.size.w, s.size.h) / 10, 0, std::min(s.size.w, s.size.h) / 2 - 1);
    // Defaults to seven tenths of the height, 70 for 100; max() covers a height of 1, which would
    // give 0.
    s.font_size = f.integer("font_size", std::max(1, s.size.h * 7 / 10), 1, 2 * kMaxImageSide);
    std::string font = f.opt_string("font").value_or("bold");
    if (font == "bold")
      s.font = kBoldFont;
    else if (font == "regular")
      s.font = kRegularFont;
    else {
      // Any other value is a font file: absolute, or relative to the assets folder.
      s.font = fs::path(font).is_absolute() ? fs::path(font) : assets_dir / font;
      std::error_code ec;
      if (!fs::is_regular_file(s.font, ec))
        fail(where, "field 'font' is neither bold, regular nor an existing font file: " + font);
    }
    s.background = parse_background(f, s.size);
    e.inputs.push_back(s.font);
    e.details = std::move(s);
    ext = "png";
  } else if (e.kind == "voice") {
    VoiceSpec s;
    s.text = f.string("text");
    if (!decode_utf8(s.text)) fail(where, "text is not valid UTF-8");
    s.lang = f.string("lang");
    if (!is_name(s.lang)) fail(where, "lang '" + s.lang + "' is not a voice name such as en, es, pt, pt-BR");
    s.variant = f.opt_string("variant").value_or("");
    if (!s.variant.empty() && !is_name(s.variant)) fail(where, "variant '" + s.variant + "' must be a name such as f3 or m2");
    s.speed = f.opt_int("speed", 80, 450);
    s.pitch = f.opt_int("pitch", 0, 99);
    e.details = std::move(s);
    ext = "wav";
  } else if (e.kind == "sound") {
    SoundSpec s;
    if (const json* parts = f.find("parts")) {
      // Without this test the mistake would show up only as an unknown field in done().
      if (f.find("synth") || f.find("silence")) fail(where, "use either 'parts' or a single 'synth', not both");
      if (!parts->is_array() || parts->empty()) f.bad_type("parts", "a non-empty array of parts", *parts);
      for (std::size_t i = 0; i < parts->size(); ++i) {
        // Each part has a reader of its own, so an unknown field is reported with the number of
        // its part.
        Fields pf((*parts)[i], where + " part " + std::to_string(i));
        s.parts.push_back(parse_part(pf));
        pf.done();
      }
      s.mix = f.boolean("mix", false);
      s.effects = arg_list(f, "effects", false);
    } else {
      // The entry itself is the one part, so its 'effects' belong to that part and s.effects stays
      // empty. 'mix' is not looked up here, so done() refuses it.
      s.parts.push_back(parse_part(f));
    }
    e.details = std::move(s);
    ext = "wav";
  } else if (e.kind == "copy") {
    CopySpec s;
    s.source = source_field(f, "source", assets_dir);
    // Only the last extension counts: a.tar.gz gives gz. With none, the output is the bare path.
    ext = s.source.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    e.inputs.push_back(s.source);
    e.details = std::move(s);
  } else {
    fail(where, "unknown kind '" + e.kind + "' (expected emoji, svg, text, voice, sound or copy)");
  }
  f.done();

  e.output = ext.empty() ? e.path : e.path + "." + ext;
  // Kinds without a size member give null. Otherwise the pointer leads into e.details, so e must
  // not be moved while it is in use.
  const Size* size = std::visit(
      [](const auto& details) -> const Size* {
        if constexpr (requires { details.size; }) return &details.size;
        return nullptr;
      },
      e.details);
  // The limit is an area, not a side: 200 by 128 is exactly 25600 and gets a copy, 160 by 159 is
  // 25440 and gets none.
  if (size && static_cast<long>(size->w) * size->h >= kSmallerCopyArea) e.smaller = e.path + kSmallerSuffix + "." + ext;
  json canon = j;
  // Editing a comment must not change the entry's hash.
  canon.erase("comment");
  e.canonical = canon.dump();  // nlohmann::json keeps object keys sorted
  return e;
}

}  // namespace

Color parse_color(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
      !std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    throw RecipeError("colour '" + text + "' is not \"#RRGGBB\" or \"#RRGGBBAA\"");
  // Pair i is counted after the '#': in #FF8000, pair 1 is 80, which is 128. Alpha is 255 when
  // only six digits are given.
  auto byte = [&](int i) { return static_cast<std::uint8_t>(std::stoul(text.substr(1 + 2 * i, 2), nullptr, 16)); };
  return {byte(0), byte(1), byte(2), text.size() == 9 ? byte(3) : std::uint8_t{255}};
}

void check_resource_path(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/')
    throw RecipeError("path '" + path + "' must be relative, like animals/1/01");
  std::size_t start = 0;
  // Takes the parts between slashes one by one. Refusing a leading '.' rules out '.' and '..', so
  // the path cannot climb out of the folder it is joined to; the test for an empty part catches
  // a//b.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    bool ok = !part.empty() && part[0] != '.' && std::all_of(part.begin(), part.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
    if (!ok) throw RecipeError("path '" + path + "': each part must be letters, digits, '-', '_' or '.', and not start with '.'");
    start = end + 1;
  }
}

std::vector<Entry> parse_recipe(const json& doc, const std::string& name, const fs::path& assets_dir) {
  const json* list = &doc;
  if (doc.is_object()) {
    Fields f(doc, name);
    list = &f.need("entries");
    // The object form may hold 'entries' and nothing else.
    f.done();
  }
  if (!list->is_array()) throw RecipeError(name + ": expected a JSON array of entries or {\"entries\": [...]}");
  std::vector<Entry> out;
  for (std::size_t i = 0; i < list->size(); ++i) out.push_back(parse_entry((*list)[i], name, i, assets_dir));
  return out;
}

std::vector<Entry> load_recipes(const fs::path& assets_dir) {
  fs::path dir = assets_dir / "recipes";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw RecipeError("no recipes folder: " + dir.string());
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(dir)) {
    if (item.path().extension() == ".json" && item.is_regular_file()) files.push_back(item.path());
  }
  // Directory order is unspecified. Sorting fixes the order of the entries, and which of two
  // clashing ones gets reported.
  std::sort(files.begin(), files.end());

  std::vector<Entry> entries;
  std::map<std::string, std::string> seen;  // resource path -> where it was first defined
  for (const fs::path& file : files) {
    std::string name = "recipes/" + file.filename().string();
    json doc;
    try {
      // Comments (// and /* */) are allowed, for notes beside the entries.
      doc = json::parse(read_file(file), nullptr, true, true);
    } catch (const json::parse_error& e) {
      // parse_error does not derive from std::runtime_error, so it needs a catch of its own.
      throw RecipeError(name + ": invalid JSON: " + e.what());
    } catch (const std::runtime_error& e) {
      throw RecipeError(name + ": " + e.what());
    }
    for (Entry& e : parse_recipe(doc, name, assets_dir)) {
      // The key has no extension, so a picture and a sound cannot share a path either. emplace()
      // leaves an existing item alone, so on a clash 'it' names the first user.
      auto [it, fresh] = seen.emplace(e.path, e.where);
      if (!fresh) throw RecipeError(e.where + ": path '" + e.path + "' is already used by " + it->second);
      if (!e.smaller.empty()) {
        // The copy's name is claimed as well, so a clash is found in either order: here if
        // ui/star-two-thirds was read before ui/star, at the test above if it comes later.
        const std::string copy = e.path + kSmallerSuffix;
        auto [other, free] = seen.emplace(copy, e.where + " (its two-thirds copy)");
        if (!free) throw RecipeError(e.where + ": its two-thirds copy '" + copy + "' is the path of " + other->second);
      }
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

}  // namespace assetgen
