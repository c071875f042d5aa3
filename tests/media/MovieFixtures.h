#pragma once

// Movies made at test time with the ffmpeg command line into a temporary folder. Each frame
// encodes its index in two flat grey halves (left: index mod 12, right: index / 12, in steps of
// 18 levels), so a frame's identity survives lossy compression and colour conversion.

#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"

#include <ostream>
#include <string>
#include <vector>

namespace fixtures {

// Where in the shown picture the two halves lie, as fractions of its width and height.
struct Point {
    double x;
    double y;
};

struct Movie {
    std::string name;      // test name and file stem
    std::string file;      // file name in the fixture folder
    std::string args;      // ffmpeg arguments after the input and the frame count
    int frames;            // frames in the file
    int rateNum, rateDen;  // frame rate
    int width, height;     // display size expected from the movie
    Point low{0.25, 0.5};  // where index mod 12 shows
    Point high{0.75, 0.5}; // where index / 12 shows
    std::string size = "160x120";
    std::string remux;     // extra arguments for a copy pass after encoding (metadata)

    double FrameStart(int k) const { return static_cast<double>(k) * rateDen / rateNum; }
    double FrameLength() const { return static_cast<double>(rateDen) / rateNum; }
};

inline void PrintTo(const Movie& movie, std::ostream* os) { *os << movie.name; }

// The movies decoded frame by frame in the position tests.
const std::vector<Movie>& Movies();

// The temporary folder, removed at exit; Folder() also makes the table's movies on first use.
const std::string& TempFolderPath();
const std::string& Folder();
std::string PathOf(const std::string& file);

// Runs a shell command; throws when it fails. Output gives what it printed.
void Run(const std::string& command);
std::string Output(const std::string& command);
// Makes one movie of the table's kind under another name, with extra ffmpeg output arguments.
std::string MakeMovie(const Movie& movie, const std::string& file, const std::string& extraArgs = "");

// A frame as a movie showed it: its start and its picture.
struct Shown {
    double position;
    fw::Ref<fw::Picture> picture;
};

// Whether two pictures have the same size and the same pixels.
bool SamePixels(const fw::Picture& a, const fw::Picture& b);

// The frame index a picture shows, read at the movie's two points; -1 when unreadable.
int FrameIndexOf(const fw::Picture& picture, const Movie& movie);

}  // namespace fixtures
