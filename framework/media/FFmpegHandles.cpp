/*
 * Turns FFmpeg failures into C++ ones: a failed allocation or dictionary set throws
 * std::bad_alloc, and an error code becomes FFmpeg's own text.
 */
#include "FFmpegHandles.h"

#include <new>
#include <stdexcept>

namespace fw::media {

void AvDictionary::Set(const char* key, const std::string& value) {
    if (av_dict_set(&mDict, key, value.c_str(), 0) < 0) throw std::bad_alloc();
}

std::string AvErrorText(int code) {
    // Zero-filled first, so the text stays terminated whatever av_strerror writes.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

FramePtr NewFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame) throw std::bad_alloc();
    return frame;
}

PacketPtr NewPacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) throw std::bad_alloc();
    return packet;
}

}  // namespace fw::media
