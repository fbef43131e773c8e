/*
 * Draws four short videos in code, an ad and three previews, and registers them with the clip
 * library. Register pairs each format (name, length, canvas size) with a draw function. These
 * functions keep no state: a picture depends only on the time and size passed in, with wrapped
 * time for loops and hashed indices in place of random numbers, so the same moment gives the same
 * picture. Later shapes are laid over earlier ones, which makes the order of the calls matter.
 */
#include "content/PlinkwellClips.h"

#include "content/DropletFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/video/VideoClipLibrary.h"

namespace {

constexpr float Pi = 3.14159265f;

struct ClipFormat {
    const char* name;
    float length;
    glm::vec2 size;
};
// Lengths in seconds; sizes are the canvases the pictures are laid out on.
constexpr ClipFormat AdFormat{PlinkwellClips::AboutPlinkwell, 8.0f, {540.0f, 960.0f}};
constexpr ClipFormat GoldenFormat{PlinkwellClips::GoldenRushPreview, 4.0f, {512.0f, 512.0f}};
constexpr ClipFormat ChubbyFormat{PlinkwellClips::ChubbyPartyPreview, 4.0f, {512.0f, 512.0f}};
constexpr ClipFormat SpeedFormat{PlinkwellClips::SpeedFrenzyPreview, 4.0f, {512.0f, 512.0f}};

const glm::vec4 SkyTop{0.45f, 0.7f, 1.0f, 1.0f};
const glm::vec4 SkyBottom{0.8f, 0.94f, 1.0f, 1.0f};
const glm::vec4 Grass{0.5f, 0.82f, 0.36f, 1.0f};
const glm::vec4 DropletBlue{0.3f, 0.68f, 1.0f, 1.0f};
const glm::vec4 Gold{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 Water{0.35f, 0.75f, 1.0f, 0.92f};
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 Outline{0.16f, 0.42f, 0.85f, 1.0f};

// Scrambles an index into a repeatable value from 0 up to but not including 1. Nearby indices give
// unrelated results, and callers add offsets such as 50 or 100 to get further values for the same
// item. An input of 0 stays 0.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216; dividing
    // all 32 bits could round up to 1.
    return static_cast<float>(x >> 8) / 16777216.0f;
}

// Clamps t itself, so callers may pass times past the end and get 1. Peaks near 1.10 at about t =
// 0.58.
float EaseOutBack(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float c = 1.70158f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

void Backdrop(VectorDrawList& canvas, glm::vec2 size, float groundShare) {
    canvas.GradientRect(size * 0.5f, size, SkyTop, SkyBottom);
    const float groundHeight = size.y * groundShare;
    canvas.Rect({size.x * 0.5f, groundHeight * 0.5f}, {size.x, groundHeight}, Grass);
    // Soft hills along the horizon.
    for (int i = 0; i < 4; ++i) {
        const float x = size.x * (0.1f + 0.3f * static_cast<float>(i));
        canvas.Ellipse({x, groundHeight}, {size.x * 0.5f, size.y * 0.12f},
                       {0.45f, 0.78f, 0.34f, 1.0f});
    }
    // Drawn after the hills to cover their lower parts, so that only the tops rise over the
    // horizon; it sits 2 units lower than the first ground.
    canvas.Rect({size.x * 0.5f, groundHeight * 0.5f - 2.0f}, {size.x, groundHeight}, Grass);
}

void Cloud(VectorDrawList& canvas, glm::vec2 at, float scale) {
    const glm::vec4 c{1.0f, 1.0f, 1.0f, 0.95f};
    canvas.Ellipse(at, glm::vec2(90.0f, 50.0f) * scale, c);
    canvas.Circle(at + glm::vec2(-25.0f, 12.0f) * scale, 26.0f * scale, c);
    canvas.Circle(at + glm::vec2(18.0f, 18.0f) * scale, 32.0f * scale, c);
}

void Title(VectorDrawList& canvas, const char* text, glm::vec2 at, float fontSize, float width) {
    VectorShape& s = canvas.Text(text, at, {width, fontSize * 1.6f}, fontSize, White);
    s.outlineColor = Outline;
    s.thickness = fontSize * 0.08f;
}

// The house ad: droplets rain into a pool that fills, then the logo bounces in.
constexpr float LogoSeconds = 2.0f;
constexpr float AdBarHeight = 200.0f;  // the ad's badge, countdown and Close button, in pixels
void DrawAd(VectorDrawList& canvas, float time, glm::vec2 size) {
    Backdrop(canvas, size, 0.32f);
    Cloud(canvas, {size.x * (0.2f + 0.02f * std::sin(time * 0.5f)), size.y * 0.82f}, 1.2f);
    Cloud(canvas, {size.x * (0.78f - 0.02f * std::sin(time * 0.4f)), size.y * 0.9f}, 0.9f);
    // Follows the clip's length, unlike the fixed times of the logo and the line below, so a
    // shorter clip fills faster but shows them no earlier.
    const float fill = std::clamp(time / AdFormat.length, 0.0f, 1.0f);
    const glm::vec2 poolCenter{size.x * 0.5f, size.y * 0.2f};
    const glm::vec2 poolSize{size.x * 0.8f, size.y * 0.2f};
    canvas.Rect(poolCenter, poolSize + glm::vec2(24.0f), {0.97f, 0.76f, 0.52f, 1.0f}, 40.0f);
    canvas.Rect(poolCenter, poolSize, {0.55f, 0.85f, 0.95f, 1.0f}, 30.0f);
    // From 25% to 95% of the pool: its height is 192, so halfway through the clip the water is 192
    // * 0.6 = 115.2 deep and the surface lies at 96 + 115.2 = 211.2.
    const float waterHeight = poolSize.y * (0.25f + 0.7f * fill);
    VectorShape& water =
        canvas.Rect({poolCenter.x, poolCenter.y - poolSize.y * 0.5f + waterHeight * 0.5f},
                    {poolSize.x, waterHeight}, Water, 30.0f);
    water.bottomColor = {0.15f, 0.5f, 0.95f, 0.95f};
    const float surface = poolCenter.y - poolSize.y * 0.5f + waterHeight;
    // Falling droplets, each on its own loop, splashing when they reach the surface.
    for (int i = 0; i < 9; ++i) {
        const float period = 1.6f + Hash01(static_cast<std::uint32_t>(i)) * 0.8f;
        const float offset = Hash01(static_cast<std::uint32_t>(i) + 50u) * period;
        const float phase = std::fmod(time + offset, period) / period;
        const float x = size.x * (0.18f + 0.64f * Hash01(static_cast<std::uint32_t>(i) + 100u));
        // The rain keeps off the ad's own bar at the top (its countdown and Close button), and
        // once the logo is due it falls only below the logo and its line.
        const float began = time - phase * period;
        // Judged by the whole fall, so `top` stays the same from its start to its end and a
        // droplet does not jump when the logo appears. With a period of 1.6, a fall begun at 0.3
        // ends at 1.9 and starts from 960 - 200 = 760; one begun at 0.5 would end at 2.1 and
        // starts from 384.
        const bool isBeforeLogo = began + period <= LogoSeconds;
        const float top = isBeforeLogo ? size.y - AdBarHeight : size.y * 0.4f;
        const float y = top - (top - surface) * phase * phase;
        const float grow = std::min(1.0f, phase / 0.12f);
        if (phase < 0.92f) {
            DropletFigure::Draw(canvas, {x, y}, 62.0f * grow, DropletBlue, -0.15f, 0.0f);
        } else {
            // Runs from 0 to 1 over the last 8% of the loop, in which the droplet gives way to a
            // ring and spray that widen as they fade.
            const float k = (phase - 0.92f) / 0.08f;
            canvas.Ring({x, surface}, 12.0f + 40.0f * k, 5.0f, {1.0f, 1.0f, 1.0f, 1.0f - k});
            for (int d = 0; d < 5; ++d) {
                // Five directions fanned upward from 27 to 153 degrees, 31.5 apart; the k * k term
                // below pulls the spray back down.
                const float a = Pi * (0.15f + 0.7f * static_cast<float>(d) / 4.0f);
                canvas.Circle({x + std::cos(a) * 40.0f * k,
                               surface + std::sin(a) * 50.0f * k - 30.0f * k * k},
                              6.0f * (1.0f - k) + 2.0f, {0.7f, 0.9f, 1.0f, 1.0f - k});
            }
        }
    }
    // The logo pops in after two seconds and breathes.
    if (time > LogoSeconds) {
        const float pop = EaseOutBack((time - LogoSeconds) / 0.6f);
        const float breathe = 1.0f + 0.03f * std::sin(time * 3.0f);
        const glm::vec2 at{size.x * 0.5f, size.y * 0.62f};
        canvas.Icon("droplet", at + glm::vec2(0.0f, 120.0f * pop), 120.0f * pop * breathe,
                    DropletBlue);
        Title(canvas, "Plinkwell", at, 92.0f * pop * breathe, size.x);
    }
    if (time > 4.5f) {
        const float a = std::clamp((time - 4.5f) / 0.5f, 0.0f, 1.0f);
        VectorShape& line =
            canvas.Text("Fill the pool, drop by drop!", {size.x * 0.5f, size.y * 0.5f},
                        {size.x, 60.0f}, 34.0f, {1.0f, 1.0f, 1.0f, a});
        line.outlineColor = {0.16f, 0.42f, 0.85f, a};
    }
}

// A row of droplets running across a meadow, with a banner.
void RunnersScene(VectorDrawList& canvas, float time, glm::vec2 size, const glm::vec4& body,
                  float speed, float scale, int count) {
    Backdrop(canvas, size, 0.35f);
    Cloud(canvas, {size.x * 0.25f, size.y * 0.82f}, 0.8f);
    Cloud(canvas, {size.x * 0.75f, size.y * 0.74f}, 0.6f);
    canvas.Rect({size.x * 0.5f, size.y * 0.3f}, {size.x, 26.0f}, {0.98f, 0.93f, 0.8f, 1.0f}, 13.0f);
    for (int i = 0; i < count; ++i) {
        const float lane = static_cast<float>(i) / static_cast<float>(count);
        // Wraps over the width plus 160 and shifts by 80, so on the 512 wide canvas a runner goes
        // from -80 to 592 and is beyond the edge when it jumps back. Lanes spread the runners
        // evenly: four are 168 apart.
        const float x = std::fmod(lane * (size.x + 160.0f) + time * speed, size.x + 160.0f) - 80.0f;
        const float hop = std::abs(std::sin(time * 9.0f + static_cast<float>(i)));
        canvas.Ellipse({x, size.y * 0.3f}, {50.0f * scale, 12.0f * scale},
                       {0.1f, 0.2f, 0.1f, 0.2f});
        DropletFigure::Draw(canvas, {x, size.y * 0.3f + 45.0f * scale + hop * 18.0f * scale},
                            90.0f * scale, body, (1.0f - hop) * 0.25f, 0.0f);
    }
}

void DrawGolden(VectorDrawList& canvas, float time, glm::vec2 size) {
    RunnersScene(canvas, time, size, Gold, 120.0f, 0.9f, 4);
    // Coins arc out of the runners and spin.
    for (int i = 0; i < 10; ++i) {
        const float period = 1.2f;
        const float phase = std::fmod(time + static_cast<float>(i) * 0.13f, period) / period;
        const float x0 = size.x * Hash01(static_cast<std::uint32_t>(i) + 7u);
        // Rises about 70 units by phase 0.54 and ends 20 above its start, while drifting up to 60
        // sideways.
        const glm::vec2 at{
            x0 + (Hash01(static_cast<std::uint32_t>(i) + 17u) - 0.5f) * 120.0f * phase,
            size.y * 0.4f + 260.0f * phase - 240.0f * phase * phase};
        const float spin = std::abs(std::cos(time * 6.0f + static_cast<float>(i)));
        canvas.Ellipse(at, {34.0f * spin + 4.0f, 34.0f}, {0.85f, 0.6f, 0.1f, 1.0f});
        canvas.Ellipse(at, {28.0f * spin + 2.0f, 28.0f}, Gold);
    }
    Title(canvas, "Golden Rush!", {size.x * 0.5f, size.y * 0.86f}, 64.0f, size.x);
}

void DrawChubby(VectorDrawList& canvas, float time, glm::vec2 size) {
    RunnersScene(canvas, time, size, {0.55f, 0.6f, 1.0f, 1.0f}, 70.0f, 0.7f, 3);
    // One big droplet bouncing in the middle.
    const float bounce = std::abs(std::sin(time * 3.2f));
    // Positive near the ground, 0.4 at touchdown, and slightly negative in the air, -0.08 at the
    // top.
    const float squash = bounce < 0.25f ? (0.25f - bounce) * 1.6f : -bounce * 0.08f;
    canvas.Ellipse({size.x * 0.5f, size.y * 0.3f}, {200.0f, 40.0f}, {0.1f, 0.2f, 0.1f, 0.22f});
    DropletFigure::Draw(canvas, {size.x * 0.5f, size.y * 0.3f + 110.0f + bounce * 80.0f}, 220.0f,
                        DropletBlue, squash, std::fmod(time, 2.0f) < 0.12f ? 1.0f : 0.0f);
    Title(canvas, "Chubby Party!", {size.x * 0.5f, size.y * 0.86f}, 64.0f, size.x);
}

void DrawSpeed(VectorDrawList& canvas, float time, glm::vec2 size) {
    RunnersScene(canvas, time, size, {0.4f, 0.9f, 0.6f, 1.0f}, 420.0f, 0.8f, 5);
    for (int i = 0; i < 14; ++i) {
        const float y = size.y * (0.2f + 0.5f * Hash01(static_cast<std::uint32_t>(i) + 3u));
        // Wraps like the runners: the head runs from -100 to 612, and the tail 90 behind it is
        // then at 522, past the 512 wide canvas, before the line jumps back.
        const float x =
            std::fmod(Hash01(static_cast<std::uint32_t>(i)) * size.x * 2.0f + time * 900.0f,
                      size.x + 200.0f) -
            100.0f;
        canvas.Line({x, y}, {x - 90.0f, y}, 5.0f, {1.0f, 1.0f, 1.0f, 0.7f});
    }
    canvas.Icon("speed", {size.x * 0.5f, size.y * 0.62f}, 110.0f + 10.0f * std::sin(time * 8.0f),
                {1.0f, 0.85f, 0.2f, 1.0f});
    Title(canvas, "Speed Frenzy!", {size.x * 0.5f, size.y * 0.86f}, 64.0f, size.x);
}

VideoClip Make(const ClipFormat& format, VideoClip::DrawFunction draw) {
    VideoClip clip;
    clip.name = format.name;
    clip.length = format.length;
    clip.size = format.size;
    clip.draw = std::move(draw);
    return clip;
}

}  // namespace

namespace PlinkwellClips {

// The formats' sizes and the fixed distances in the draw functions belong together, so change them
// as a pair.
void Register() {
    VideoClipLibrary::Register(Make(AdFormat, DrawAd));
    VideoClipLibrary::Register(Make(GoldenFormat, DrawGolden));
    VideoClipLibrary::Register(Make(ChubbyFormat, DrawChubby));
    VideoClipLibrary::Register(Make(SpeedFormat, DrawSpeed));
}

}  // namespace PlinkwellClips
