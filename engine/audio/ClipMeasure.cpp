/*
 * Measures a clip in two passes over one copy of its samples. The first takes the peak and the
 * mean square; the second runs overlapping windows through the FFT and sums their power per
 * frequency bin, from which the centroid follows.
 */
#include "engine/audio/ClipMeasure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

constexpr std::size_t kWindow = 2048;

// In-place radix-2 FFT over separate real and imaginary arrays (n a power of two).
void Fft(double* re, double* im, std::size_t n) {
    // Bit-reversal reordering: j counts with its carry running down from the top bit, so for n =
    // 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped
    // back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    // Merges transforms of len / 2 into transforms of len, turning the factor (cr, ci) by one
    // angle step per k.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * 3.141592653589793 / static_cast<double>(len);
        const double wr = std::cos(angle), wi = std::sin(angle);
        for (std::size_t i = 0; i < n; i += len) {
            double cr = 1, ci = 0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::size_t a = i + k, b = i + k + len / 2;
                const double vr = re[b] * cr - im[b] * ci, vi = re[b] * ci + im[b] * cr;
                re[b] = re[a] - vr;
                im[b] = im[a] - vi;
                re[a] += vr;
                im[a] += vi;
                const double next = cr * wr - ci * wi;
                ci = cr * wi + ci * wr;
                cr = next;
            }
        }
    }
}

float ToDb(double level) {
    // The floor is where the formula itself reaches -120 dB (20 * log10(1e-6)), and it keeps log10
    // away from zero.
    return level > 1e-6 ? static_cast<float>(20 * std::log10(level)) : -120.0f;
}

}  // namespace

ClipMeasure ClipMeasure::Of(const AudioClip& clip) {
    ClipMeasure m;
    const std::vector<float> s = clip.Samples();
    m.length = clip.Length();
    // An empty clip keeps the -120 dB defaults; going on would divide by a size of 0.
    if (s.empty()) return m;
    double peak = 0, sum = 0;
    for (const float x : s) {
        peak = std::max(peak, static_cast<double>(std::fabs(x)));
        sum += static_cast<double>(x) * x;
    }
    m.peakDb = ToDb(peak);
    m.rmsDb = ToDb(std::sqrt(sum / static_cast<double>(s.size())));

    // Hann windows overlapping by half; the power of every window adds to one spectrum.
    std::vector<double> power(kWindow / 2, 0.0);
    std::vector<double> re(kWindow), im(kWindow);
    std::vector<double> window(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * static_cast<double>(i) / (kWindow - 1));
    for (std::size_t start = 0; start < s.size(); start += kWindow / 2) {
        for (std::size_t i = 0; i < kWindow; ++i)
            re[i] = start + i < s.size() ? window[i] * s[start + i] : 0.0;
        std::fill(im.begin(), im.end(), 0.0);
        Fft(re.data(), im.data(), kWindow);
        // Bin 0 is left out so that a constant offset does not count as power; the upper half only
        // mirrors the lower for real input.
        for (std::size_t k = 1; k < kWindow / 2; ++k)
            power[k] += re[k] * re[k] + im[k] * im[k];
    }
    double weighted = 0, total = 0;
    for (std::size_t k = 1; k < kWindow / 2; ++k) {
        // Bin k stands for k * rate / 2048 Hz: at 48000 Hz, bin 1 is about 23.4 Hz.
        const double f = static_cast<double>(k) * clip.SampleRate() / kWindow;
        weighted += f * power[k];
        total += power[k];
    }
    m.centroid = total > 0 ? static_cast<float>(weighted / total) : 0.0f;
    return m;
}

}  // namespace eng
