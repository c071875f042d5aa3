#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A movie made with the ffmpeg command line from a lavfi source into the temporary folder, and kept
// there so that a later run measures the same file. ffmpeg writes it under a partial name first:
// a run stopped meanwhile leaves no file that looks whole.
inline std::string CachedMovie(const std::string& file, const std::string& source, const std::string& args) {
    const std::string path = (std::filesystem::temp_directory_path() / file).string();
    if (std::filesystem::exists(path)) return path;
    const std::string partial = path + ".part" + path.substr(path.rfind('.'));
    const std::string command =
        "ffmpeg -nostdin -v error -y -f lavfi -i " + source + " -pix_fmt yuv420p " + args + " " + partial;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg failed");
    std::filesystem::rename(partial, path);
    return path;
}
