#include "engine/audio/ClipMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace eng {

namespace {

constexpr std::size_t kWindow = 2048;

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * 3.141592653589793 / static_cast<double>(len);
        const std::complex<double> wl(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

float ToDb(double level) {
    return level > 1e-6 ? static_cast<float>(20 * std::log10(level)) : -120.0f;
}

}  // namespace

ClipMeasure ClipMeasure::Of(const AudioClip& clip) {
    ClipMeasure m;
    const auto& s = clip.Samples();
    m.length = clip.Length();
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
    std::vector<std::complex<double>> frame(kWindow);
    std::vector<double> window(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * static_cast<double>(i) / (kWindow - 1));
    for (std::size_t start = 0; start < s.size(); start += kWindow / 2) {
        for (std::size_t i = 0; i < kWindow; ++i)
            frame[i] = start + i < s.size() ? window[i] * s[start + i] : 0.0;
        Fft(frame);
        for (std::size_t k = 1; k < kWindow / 2; ++k)
            power[k] += std::norm(frame[k]);
    }
    double weighted = 0, total = 0;
    for (std::size_t k = 1; k < kWindow / 2; ++k) {
        const double f = static_cast<double>(k) * clip.SampleRate() / kWindow;
        weighted += f * power[k];
        total += power[k];
    }
    m.centroid = total > 0 ? static_cast<float>(weighted / total) : 0.0f;
    return m;
}

}  // namespace eng
