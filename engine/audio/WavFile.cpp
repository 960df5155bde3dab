/*
 * Turns clips into RIFF/WAVE bytes and back. Write builds the whole file in memory before opening
 * the target, while Read loads the whole file and walks its chunks until it meets the samples,
 * relying on format fields gathered from an earlier chunk. Multi-byte numbers are put together
 * byte by byte, lowest first, so the layout does not depend on the machine's byte order. Failures
 * come back through the return value with a message in error, which is left alone on success.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace eng {

namespace {

void Put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
std::uint32_t Get32(const unsigned char* p) {
    // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24
    // would overflow a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

bool WavFile::Write(const std::filesystem::path& file, const AudioClip& clip, std::string& error) {
    // Holding the shared pointer keeps the samples alive for as long as the reference below is
    // used.
    const std::shared_ptr<const AudioClip::Pcm> pcm = clip.SharedPcm();
    const AudioClip::Pcm& samples = *pcm;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field, 8 bytes of the 44-byte header: 1000
    // samples make 2000 data bytes and a value of 2036 here.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(clip.SampleRate()));
    // Bytes per second, then below it the bytes per frame and the bits per sample; all three
    // follow from one channel of two bytes.
    Put32(out, static_cast<std::uint32_t>(clip.SampleRate()) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (const std::int16_t s : samples)
        Put16(out, static_cast<std::uint16_t>(s));
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) {
        error = "cannot open " + file.string() + " for writing";
        return false;
    }
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!stream) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> WavFile::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = "cannot open " + file.string();
        return nullptr;
    }
    stream.seekg(0, std::ios::end);
    // tellg gives -1 on failure; raising that to 0 yields an empty buffer, which the header check
    // then rejects.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, stream.tellg())));
    stream.seekg(0);
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = file.string() + ": not a WAV file";
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(&bytes[at + 4]);
        const std::size_t body = at + 8;
        // A chunk claiming more bytes than the file holds ends the walk, so a cut-off data chunk
        // is reported as missing.
        if (body + size > bytes.size()) break;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            format = Get16(&bytes[body]);
            channels = Get16(&bytes[body + 2]);
            rate = static_cast<int>(Get32(&bytes[body + 4]));
            bits = Get16(&bytes[body + 14]);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The fields start at 0, so samples that come before any format chunk are refused here
            // too.
            if (format != 1 || bits != 16 || channels < 1 || channels > 2 || rate <= 0) {
                error = file.string() + ": only 16-bit PCM mono or stereo is read";
                return nullptr;
            }
            // Integer division drops an incomplete last frame: 10 bytes of stereo give 2 frames.
            const std::size_t frames = size / (2u * static_cast<unsigned>(channels));
            // Mono is kept as it is; stereo is the mean of its two channels.
            AudioClip::Pcm samples(frames);
            // Stereo values of 1000 and 3000 sum to 4000, and halving that while scaling to a
            // fraction of full scale passes their mean, 2000, to ToPcm.
            for (std::size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<std::int16_t>(Get16(&bytes[body + (f * channels + c) * 2]));
                samples[f] =
                    channels == 1
                        ? static_cast<std::int16_t>(sum)
                        : AudioClip::ToPcm(static_cast<float>(sum) / (2.0f * AudioClip::kPcmFullScale));
            }
            return std::make_shared<AudioClip>(file.stem().string(), std::move(samples), rate);
        }
        // Chunks are padded to an even length, and the pad byte is not counted in size: a size of
        // 5 moves on by 6.
        at = body + size + (size & 1);
    }
    error = file.string() + ": no data chunk";
    return nullptr;
}

}  // namespace eng
