#pragma once
// A layer's resonant filter whose cutoff glides exponentially from cutoff to cutoffEnd over a
// span of samples, updated every few samples (a sweep per sample would cost a tan each).

#include <algorithm>
#include <cmath>

#include "engine/audio/SvfFilter.h"
#include "engine/audio/SynthLayer.h"

namespace eng {

class SweptFilter {
public:
    static constexpr int kBlock = 16;  ///< Samples between cutoff updates of a sweeping filter.

    /// count: the samples the sweep spans. [Limit: >= 1; smaller is raised to 1]
    SweptFilter(const SynthFilter& f, SvfFilter::Mode mode, int rate, int count)
        : _spec(f), _mode(mode), _rate(rate), _count(std::max(count, 1)) {
        _on = f.cutoff > 0;
        _sweeps = _on && f.cutoffEnd > 0 && f.cutoffEnd != f.cutoff;
        if (_on) _filter.Set(f.cutoff, f.resonance, rate);
    }
    /// Sample i of the span (in order, each once).
    float Process(float x, int i) {
        if (!_on) return x;
        if (_sweeps && i % kBlock == 0) {
            const float u = static_cast<float>(i) / static_cast<float>(_count);
            _filter.Set(_spec.cutoff * std::pow(_spec.cutoffEnd / _spec.cutoff, u), _spec.resonance, _rate);
        }
        return _filter.Process(x, _mode);
    }

private:
    SynthFilter _spec;
    SvfFilter::Mode _mode;
    int _rate;
    int _count;
    bool _on = false;
    bool _sweeps = false;
    SvfFilter _filter;
};

}  // namespace eng
