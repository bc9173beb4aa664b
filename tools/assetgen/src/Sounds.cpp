// Synthesised sound effects and the background loop, encoded to Ogg Vorbis with a fixed stream
// serial and a seeded noise source so that every run writes the same bytes.

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <vector>

#include "Files.h"

namespace assetgen {

namespace {

// Samples per second, shared by the synths and the encoder; times in seconds become sample indexes
// by multiplying with it.
constexpr int kRate = 22050;
using Samples = std::vector<float>;

// xorshift: the same noise on every machine, unlike std:: distributions.
struct Noise {
    // The state must start non-zero: from zero the shifts yield zero for ever, and next() would
    // return a constant -1.
    uint32_t s;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Dividing by 2^31 brings the 32-bit state into 0..2, and subtracting 1 centres it on
        // -1..1.
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

Samples silence(double seconds) {
    // The length is cut to whole samples; the tune's 8 seconds give 176400.
    return Samples(static_cast<size_t>(seconds * kRate), 0.0f);
}

// A pitched tone with an exponential decay, mixed into `out` from `start` seconds.
void tone(Samples& out, double start, double freq, double len, double decay, double gain,
          double harmonics = 0.3) {
    const size_t s0 = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(len * kRate);
    // The second test cuts a sound off at the end of the buffer instead of growing it. The tune's
    // last note starts at 7.75 s and lasts 0.3 s, so it stops at 8 s.
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The second factor ramps up from zero over the first 2.5 ms (about 55 samples), because
        // starting at full level would add an audible click.
        const double env = std::exp(-t * decay) * std::min(1.0, t * 400);
        const double ph = 2 * M_PI * freq * t;
        // Adding rather than assigning lets sounds overlap. The sum may pass 1.0 here; encode
        // clamps it.
        out[s0 + i] += static_cast<float>(
            gain * env *
            (std::sin(ph) + harmonics * std::sin(2 * ph) + harmonics * 0.4 * std::sin(3 * ph)));
    }
}

// Filtered noise with a decay; `tone` sets how dark it is (0 bright .. 0.98 dull).
void noise(Samples& out, double start, double len, double decay, double gain, double dark,
           uint32_t seed) {
    // The generator restarts from the seed on each call, so a sound's noise doesn't depend on
    // which sounds were made before it.
    Noise rng{seed};
    const size_t s0 = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(len * kRate);
    double lp = 0;
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // One-pole low-pass: the two weights add up to 1, so for `dark` in 0..1 the result stays
        // within the noise's own range. At 0.8, a fifth of each new value gets through.
        lp = dark * lp + (1 - dark) * rng.next();
        out[s0 + i] += static_cast<float>(gain * std::exp(-t * decay) * lp);
    }
}

// A falling pitch: thuds and kicks.
void drop(Samples& out, double start, double f0, double f1, double len, double gain) {
    const size_t s0 = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(len * kRate);
    double ph = 0;
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / n;
        // The phase is summed step by step because the frequency moves; multiplying the current
        // frequency by the elapsed time would bend the sweep. For 180 to 50 Hz the halfway pitch
        // is 115 Hz.
        ph += 2 * M_PI * (f0 + (f1 - f0) * t) / kRate;
        // The squared fade is down to a quarter at the halfway point and nearly zero at the end,
        // so the cut is inaudible.
        out[s0 + i] += static_cast<float>(gain * (1 - t) * (1 - t) * std::sin(ph));
    }
}

Samples click() {
    auto s = silence(0.12);
    tone(s, 0, 1400, 0.06, 60, 0.5, 0.1);
    noise(s, 0, 0.02, 200, 0.3, 0.2, 7);
    return s;
}
Samples chime() {
    auto s = silence(0.9);
    tone(s, 0.00, 784, 0.8, 5, 0.35);
    tone(s, 0.08, 988, 0.8, 5, 0.30);
    tone(s, 0.16, 1319, 0.7, 5, 0.28);
    return s;
}
Samples coin() {
    auto s = silence(0.45);
    tone(s, 0.00, 1319, 0.1, 20, 0.4, 0.1);
    tone(s, 0.07, 1976, 0.35, 9, 0.4, 0.1);
    return s;
}
Samples alarm() {
    auto s = silence(0.3);
    tone(s, 0, 880, 0.25, 8, 0.45, 0.5);
    return s;
}
Samples thud() {
    auto s = silence(0.3);
    drop(s, 0, 180, 50, 0.25, 0.8);
    noise(s, 0, 0.05, 80, 0.3, 0.8, 11);
    return s;
}
Samples canHit() {
    auto s = silence(0.4);
    tone(s, 0, 2100, 0.3, 18, 0.25, 0.6);
    tone(s, 0, 3170, 0.3, 25, 0.18, 0.2);
    noise(s, 0, 0.04, 120, 0.35, 0.3, 13);
    return s;
}
Samples crash() {
    auto s = silence(0.8);
    noise(s, 0, 0.8, 6, 0.7, 0.6, 17);
    drop(s, 0, 120, 30, 0.4, 0.7);
    return s;
}
Samples whoosh() {
    auto s = silence(0.35);
    Noise rng{19};
    double lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.size();
        lp = 0.9 * lp + 0.1 * rng.next();
        // The half sine swells from silence to a peak in the middle and back. The filter leaves
        // the noise at roughly a quarter of its level, which the 1.6 gain partly restores.
        s[i] = static_cast<float>(1.6 * std::sin(M_PI * t) * lp);
    }
    return s;
}
Samples swing() {
    auto s = whoosh();
    // Runs from 0.22 to 0.32 s, inside the 0.35 s that whoosh() returns.
    tone(s, 0.22, 1800, 0.1, 40, 0.35, 0.2);
    return s;
}
Samples shot() {
    auto s = silence(0.35);
    noise(s, 0, 0.3, 25, 0.8, 0.3, 23);
    drop(s, 0, 400, 60, 0.12, 0.6);
    return s;
}
Samples shout() {
    auto s = silence(0.6);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch climbs from 320 to 500 Hz at 0.3 s and falls back. The 0.6 here and in the
        // envelope is the buffer length; change all of them together, or the sound no longer ends
        // in silence.
        const double f = 320 + 180 * std::sin(M_PI * t / 0.6);
        ph += 2 * M_PI * f / kRate;
        const double env = std::sin(M_PI * t / 0.6);
        s[i] = static_cast<float>(0.4 * env *
                                  (std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.3 * std::sin(3 * ph)));
    }
    return s;
}

// Eight bars of a cheerful loop; the last bar leads back into the first.
Samples tune() {
    constexpr double beat = 0.25;
    constexpr int melody[] = {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 83, 79, 74, 71,
                              72, 76, 79, 76, 77, 81, 84, 81, 79, 77, 76, 74, 72, 74, 76, 79};
    constexpr int bass[] = {48, 53, 48, 55, 48, 53, 55, 55};
    auto s = silence(beat * 32);
    // Note 69 is 440 Hz and every 12 notes double it, so 72 gives about 523 Hz.
    auto midi = [](int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); };
    // Each note lasts 1.2 beats, so its tail overlaps the start of the next.
    for (int i = 0; i < 32; ++i) tone(s, i * beat, midi(melody[i]), beat * 1.2, 6, 0.16, 0.25);
    // One bass note per bar of four beats, struck on beats 0 and 2 and held for two beats each
    // time.
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; k += 2)
            tone(s, (i * 4 + k) * beat, midi(bass[i]), beat * 2, 3, 0.14);
    return s;
}

// Holds functions, not samples, so only the requested sound is computed.
const std::map<std::string, Samples (*)()> kSynths = {
    {"click", click}, {"chime", chime}, {"coin", coin},   {"alarm", alarm},
    {"thud", thud},   {"can", canHit},  {"crash", crash}, {"whoosh", whoosh},
    {"swing", swing}, {"shot", shot},   {"shout", shout}, {"tune", tune},
};

std::string encode(const Samples& pcm, const std::filesystem::path& out, int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Mono at variable bit rate. On refusal only `vi` has been set up, so it alone is cleared, and
    // the output file has not been opened yet.
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        return "vorbis encoder refused the settings";
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    std::ofstream f(out, std::ios::binary);
    auto flush = [&](bool force) {
        ogg_page og;
        // pageout yields a page once enough data has gathered, while flush forces out whatever is
        // waiting.
        while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            f.write(reinterpret_cast<const char*>(og.header), og.header_len);
            f.write(reinterpret_cast<const char*>(og.body), og.body_len);
        }
    };
    ogg_packet hdr, hdrComm, hdrCode;
    vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &hdrComm);
    ogg_stream_packetin(&os, &hdrCode);
    // Vorbis requires audio to begin on a fresh page, so the three header packets are forced out
    // first.
    flush(true);
    constexpr size_t chunk = 1024;
    for (size_t pos = 0;; pos += chunk) {
        const size_t n = pos < pcm.size() ? std::min(chunk, pcm.size() - pos) : 0;
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buf[0][i] = std::clamp(pcm[pos + i], -1.0f, 1.0f);
        }
        // Writing zero samples signals the end of the stream. That last pass must still drain the
        // remaining blocks below, which is why the loop breaks only after them.
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flush(false);
            }
        }
        if (n == 0) break;
    }
    flush(true);
    // Released in reverse order of setup; the info goes last because the encoder state refers to
    // it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return f ? "" : "cannot write " + out.string();
}

}  // namespace

std::string writeSound(const Entry& e, const std::filesystem::path& out) {
    auto it = kSynths.find(e.param("synth"));
    if (it == kSynths.end()) return "unknown synth '" + e.param("synth") + "'";
    return encode(it->second(), out, static_cast<int>(e.number("serial", 1)));
}

}  // namespace assetgen
