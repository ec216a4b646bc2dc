#pragma once
// Named systems: a small text file that names each system once, so that a user writes
// "--from msk50-1" instead of its parameters every time. One system a line:
//   msk50-1 = sk42/tm lon0=35:29 x0=-5712900.566 y0=1250000 k=1
// with blank lines and lines beginning with "#" between them. A name is one word without "/"
// and "="; it may not be a system of the tools ("sk42", "wgs84", ...) nor be given twice.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_access.hpp"
#include "transform/chain.hpp"

namespace transform {

struct NamedSystems {
    std::vector<SystemAndForm> Systems;  // each with its name

    // The system of a name, or null.
    const SystemAndForm* Find(std::string_view name) const;
};

// Reads the text of a systems file into `systems`; the message "строка N: reason" of its first
// bad line, else empty.
std::string ReadNamedSystems(std::string_view text, NamedSystems& systems);

// Reads a systems file; the message naming the file and its bad line (or why it cannot be
// read), else empty.
std::string ReadSystemsFile(const std::filesystem::path& path, NamedSystems& systems,
                            const common::FileAccess& files = common::RealFiles());

}  // namespace transform
