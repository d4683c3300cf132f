// The launch request over arbitrary settings values: the parameters stay in
// their buffer and carry the configured location whole (in double quotes
// when it holds a comma or an equals sign), or nothing is asked (also for
// a path with a double quote, which names no folder).
// A path's length counts UTF-16 units, here by the decoder the native
// settings reader uses, which gives U+FFFD for every broken sequence; a path
// that is not UTF-8 (which no settings read gives, but a caller might) is
// never passed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "explorer/launch.h"
#include "text/utf8_decoder.h"

// Paths of up to 1023 characters are passed whole; longer ones never.
constexpr std::size_t longest_whole_path = 1023;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string values[4];
    std::size_t field = 0;
    for (std::size_t i = 0; i < size && field < 4; ++i) {
        if (data[i] == '\n') ++field;
        else if (data[i] != 0) values[field].push_back(static_cast<char>(data[i]));
    }
    static launch_request request;
    std::memset(request.parameters, 'Z', sizeof request.parameters);
    const std::string& path = values[3];
    std::size_t path_units = 0, replacements = 0, written_replacements = 0;
    utf8_decoder decoder;
    auto count = [&](std::uint16_t unit) {
        ++path_units;
        if (unit == utf8_decoder::replacement) ++replacements;
    };
    for (char byte : path) decoder.feed(static_cast<unsigned char>(byte), count);
    decoder.finish(count);
    for (std::size_t at = path.find("\xEF\xBF\xBD"); at != std::string::npos; at = path.find("\xEF\xBF\xBD", at + 3))
        ++written_replacements;
    bool utf8 = replacements == written_replacements;
    bool built = build_launch_request(values[0].c_str(), values[1].c_str(), values[2].c_str(), path.c_str(), request);
    bool quote = path.find('"') != std::string::npos;
    if (built != (utf8 && path_units <= longest_whole_path && !quote)) std::abort();
    if (!built) return 0;
    std::size_t length = strnlen(request.parameters, sizeof request.parameters);
    if (length == sizeof request.parameters) std::abort();
    std::string parameters(request.parameters, length);
    if (parameters[0] != ' ') std::abort();
    bool special = strcasecmp(path.c_str(), ":MyComputer") == 0 || strcasecmp(path.c_str(), ":Desktop") == 0;
    std::string target = path.find_first_of(",=") != std::string::npos ? "\"" + path + "\"" : path;
    if (!special && (parameters.size() < target.size() ||
                     parameters.compare(parameters.size() - target.size(), target.size(), target) != 0))
        std::abort();
    int show = request.show_command;
    if (show != 1 && show != 3 && show != 6) std::abort();
    return 0;
}
