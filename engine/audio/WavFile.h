#pragma once
// Reads and writes clips as mono 16-bit PCM WAV files, so a person can listen to what the
// synthesiser makes and tools can measure it.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {

class WavFile {
public:
    /// Writes the clip's stored 16-bit samples as they are; false and the reason in
    /// error when the file cannot be written.
    static bool Write(const std::filesystem::path& file, const AudioClip& clip, std::string& error);
    /// Reads a mono or stereo (mixed down) 16-bit PCM file; nullptr and the reason in error.
    static std::shared_ptr<AudioClip> Read(const std::filesystem::path& file, std::string& error);
};

}  // namespace eng
