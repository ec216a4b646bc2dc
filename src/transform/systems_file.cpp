/*
 * Loads a file of named systems. ReadSystemsFile reads the bytes up to a size limit,
 * ReadNamedSystems splits them into lines, and ReadLine parses each line into NamedSystems.
 * Reading stops at the first bad line, and its reason is reported with its 1-based line number.
 * Systems read before that line stay in `systems`.
 */
#include "transform/systems_file.hpp"

#include "common/line_io.hpp"

namespace transform {

namespace {

// Trims only blanks and tabs. An all-blank line becomes empty.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// One line of the file into `systems`; the reason when it is bad.
std::string ReadLine(std::string_view line, NamedSystems& systems) {
    line = Trimmed(line);
    // Blank lines and lines starting with "#" are skipped.
    if (line.empty() || line.front() == '#') return {};
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "нет \"=\" между именем и системой";
    const std::string_view name = Trimmed(line.substr(0, equals));
    if (name.empty()) return "нет имени перед \"=\"";
    if (name.find_first_of(" \t/") != std::string_view::npos)
        return "имя \"" + std::string(name) + "\" - не одно слово без \"/\"";
    // A name that parses as a system of the tools would shadow it, because ReadOptions looks names
    // up before parsing.
    if (ParseSystemAndForm(name)) return "имя \"" + std::string(name) + "\" - система программы";
    // Checks earlier lines and any systems already in `systems`, so a name repeated across files
    // is refused too.
    if (systems.Find(name) != nullptr) return "имя \"" + std::string(name) + "\" указано дважды";
    std::string problem;
    std::optional<SystemAndForm> system =
        ParseSystemAndForm(Trimmed(line.substr(equals + 1)), problem);
    if (!system) return problem;
    system->name = std::string(name);
    systems.Systems.push_back(std::move(*system));
    return {};
}

}  // namespace

// Linear search that returns the first match. ReadLine keeps names unique.
const SystemAndForm* NamedSystems::Find(std::string_view name) const {
    for (const SystemAndForm& system : Systems)
        if (system.name == name) return &system;
    return nullptr;
}

std::string ReadNamedSystems(std::string_view text, NamedSystems& systems) {
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a newline runs to the end of the text. A trailing newline leaves
        // start == size, so no empty extra line is read.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // A byte order mark is removed only from the first line.
        if (++number == 1 && line.starts_with(common::kByteOrderMark))
            line.remove_prefix(common::kByteOrderMark.size());
        if (std::string reason = ReadLine(line, systems); !reason.empty())
            return "строка " + std::to_string(number) + ": " + reason;
        start = end + 1;
    }
    return {};
}

std::string ReadSystemsFile(const std::filesystem::path& path, NamedSystems& systems,
                            const common::FileAccess& files) {
    std::error_code error;
    const std::unique_ptr<common::ByteSource> source = files.OpenSource(path, error);
    std::string text;
    char buffer[4096];
    // Starts at -1 when the source could not be opened, so the read-error branch reports the open
    // error.
    std::ptrdiff_t count = source ? 0 : -1;
    // A systems file is a few lines; a larger one is not such a file.
    constexpr std::size_t kLimit = std::size_t{1} << 20;
    // The size check happens after appending, so text can pass the limit by up to one buffer
    // before the loop stops.
    while (source && (count = source->Read(buffer, sizeof buffer)) > 0 && text.size() < kLimit)
        text.append(buffer, static_cast<std::size_t>(count));
    // A negative count means an open failure or a read error. The cause comes from the source if
    // there is one, else from the open error.
    if (count < 0)
        return "Невозможно прочитать файл систем " +
               common::FileCause(path, source ? source->Error() : error);
    if (text.size() >= kLimit) return "Файл систем " + common::PathText(path) + " больше 1 МБ";
    const std::string problem = ReadNamedSystems(text, systems);
    if (problem.empty()) return {};
    return "Файл систем " + common::PathText(path) + ", " + problem;
}

}  // namespace transform
