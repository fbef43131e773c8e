/*
 * Builds the game's 3D scenery in code: ground, tracks, pools, plants, spawners, billboards,
 * camera and lights, and the templates for droplets and splashes. A maker creates its objects in
 * the given scene, joins MeshFactory shapes into one mesh where it can, and returns the object for
 * the caller to adjust. Sub-meshes are appended in the order of the material list, so the two must
 * change together. Droplets take their meshes from a cache kept per height and are posed by a
 * motion held in their animator. Variation comes from hashes of indices, seeds or positions, so
 * the same arguments give the same scene.
 */
#include "content/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>

#include "content/DropletBody.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ProceduralMotions.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/path/PathCreator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/WaterSurface.h"
#include "platform/video/VideoClipLibrary.h"
#include "platform/video/VideoPlayer.h"

namespace SceneKit {

namespace {

constexpr float Pi = 3.14159265f;
// A droplet under this many pixels tall on screen wears a body of fewer, bigger triangles: at
// that size the two look alike, and a software renderer pays for every tiny triangle. Each plainer
// body keeps its outline within this many pixels of the true one at the largest size it is shown:
// its segments around are chosen so, and its rings up are placed along the curve so.
constexpr float DropletOutlinePixels = 1.1f;
constexpr float DistantDropletPixels = 100.0f;
// The allowed outline error is the pixel tolerance divided by the largest size at which this body
// is shown: 1.1 / 100 = 0.011 of the droplet's height.
constexpr DropletBody::Detail DistantDroplet{
    14, 0, 8, 4, DropletOutlinePixels / DistantDropletPixels, true, 10};
// A spawner under this many pixels tall is built of fewer, bigger triangles.
constexpr float DistantSpawnerPixels = 300.0f;
// Under this many pixels tall (a droplet far off, or in the falling crowd) plainer still.
constexpr float FarDropletPixels = 72.0f;
// The same tolerance at a smaller size allows a coarser outline: 1.1 / 72 is about 0.015 of the
// height.
constexpr DropletBody::Detail FarDroplet{12,  0, 6, 4, DropletOutlinePixels / FarDropletPixels,
                                         true};

// The ground's faceted cells are about this many units a side: its gentle height and shade
// patches read the same with finer cells, which only cost more, each of them shaded in blocks.
constexpr float GroundCellSize = 3.2f;
// It is drawn in square tiles of about this many cells a side.
constexpr int GroundTileCells = 6;

// Shapes shared by every copy: a thousand droplets use one body mesh.
struct SharedMeshes {
    // Also marks the set as built: GetShared fills the whole set when this is null and returns it
    // untouched otherwise.
    std::shared_ptr<const Mesh> dropletBody;
    std::shared_ptr<const Mesh> dropletBodyDistant;  // for droplets seen small
    std::shared_ptr<const Mesh> dropletBodyFar;      // and for those seen smaller still
    std::shared_ptr<const Mesh> dropletFace;
    std::shared_ptr<const Mesh> dropletFaceDistant;  // rounder with fewer triangles, seen small
    std::shared_ptr<const Mesh> dropletFaceFar;
    std::shared_ptr<const Mesh> sunglasses;
    std::shared_ptr<const Mesh> shoes;
    std::shared_ptr<const Mesh> backpack;
    std::shared_ptr<const Mesh> speedIcon;
    float dropletHeight = 0.0f;
};

// Mixes the bits so that neighbouring inputs give unrelated outputs. The shifts and the odd
// multipliers can each be undone, so different inputs never collide, and unsigned overflow simply
// wraps. Zero maps to zero.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The result lies from 0
// up to but not including 1; with all 32 bits, rounding could reach 1.
float Hash01(std::uint32_t x) {
    return static_cast<float>(Hash(x) >> 8) / 16777216.0f;
}

// The renderer is returned so that callers can go on to set what only some objects need, such as
// plainer meshes, a shadow scale or the backdrop flag.
MeshRenderer& AddRenderer(GameObject& object, std::shared_ptr<const Mesh> mesh,
                          std::vector<Material> materials, bool castsShadow) {
    MeshRenderer& r = object.AddComponent<MeshRenderer>(std::move(mesh), std::move(materials));
    r.castsShadow = castsShadow;
    return r;
}

// How finely a face is built: the distant one, worn while the body is the distant one too, has
// as few triangles as still look round at that size. An eye or highlight of 2 rings is a lens
// (MeshFactory::Lens) facing out of the face.
struct FaceDetail {
    int eyeSegments = 14, eyeRings = 10;
    int shineSegments = 14, shineRings = 10;
    // Steps are the pieces along the arc, so 8 steps give nine points.
    int smileSteps = 8, smileSides = 8;
};
constexpr FaceDetail DistantFace{10, 2, 6, 2, 4, 4};
constexpr FaceDetail FarFace{8, 2, 6, 2, 3, 3};  // on the far body, a few pixels an eye

// A ball of radius 1, or with 2 rings the lens that stands in for it facing +Z, its front point
// a little farther out than a ball's: seen from the side, it stands out of the face about as far
// as the ball's front half does.
Mesh EyePart(int segments, int rings) {
    if (rings > 2) {
        return MeshFactory::Sphere(1.0f, segments, rings);
    }
    Mesh facing;
    // A quarter turn about X carries +Y to +Z, the side on which a droplet's face lies.
    facing.Append(MeshFactory::Lens(1.0f, segments, 1.5f),
                  glm::rotate(glm::mat4(1.0f), Pi * 0.5f, {1.0f, 0.0f, 0.0f}));
    return facing;
}

// The face: two glossy eyes with highlights and a small smile, on the +Z side of a body.
Mesh MakeFace(float radius, float height, const FaceDetail& detail = {}) {
    Mesh face;
    const glm::vec4 ink{0.1f, 0.1f, 0.2f, 1.0f};
    const float eyeY = height * 0.47f;
    // The body's radius at eye height, so the eyes sit on the curve of the body whatever its
    // proportions.
    const float eyeR = DropletBody::RadiusAt(radius, height, eyeY);
    const Mesh eyeball = EyePart(detail.eyeSegments, detail.eyeRings);
    const Mesh highlight = EyePart(detail.shineSegments, detail.shineRings);
    for (float side : {-1.0f, 1.0f}) {
        // The eyes stand 22 degrees either side of straight ahead: side -1 gives 112 degrees and a
        // negative x, side 1 gives 68 degrees and a positive x.
        const float angle = glm::radians(90.0f - side * 22.0f);
        // At 0.93 of the surface radius the centre lies inside the body, so only the front of the
        // eye shows.
        const glm::vec3 at{std::cos(angle) * eyeR * 0.93f, eyeY, std::sin(angle) * eyeR * 0.93f};
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        // Turns the part's +Z to point outward from the body's axis, so each eye follows the curve
        // instead of facing straight ahead.
        m = glm::rotate(m, std::atan2(at.x, at.z), {0.0f, 1.0f, 0.0f});
        Mesh eye = eyeball;
        eye.SetColor(ink);
        // The scale goes into this call only and not into m, so the highlight below is placed in
        // the eye's turned but unstretched frame.
        face.Append(eye, glm::scale(m, {radius * 0.16f, radius * 0.22f, radius * 0.1f}));
        Mesh shine = highlight;
        shine.SetColor(glm::vec4(1.0f));
        // The sideways offset has the same sign for both eyes, so the two highlights sit on the
        // same side, as if lit by one light.
        face.Append(shine,
                    glm::scale(glm::translate(m, {radius * 0.05f, radius * 0.08f, radius * 0.07f}),
                               glm::vec3(radius * 0.055f)));
    }
    // The smile: an arc of a tube just outside the surface.
    std::vector<glm::vec3> arc;
    const float mouthY = height * 0.33f;
    for (int i = 0; i <= detail.smileSteps; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(detail.smileSteps) - 0.5f;
        // The cosine is 1 in the middle and 0 at the ends, so the middle lies at mouthY and the
        // corners rise by 3.5% of the height.
        const float y = mouthY - std::cos(u * Pi) * height * 0.035f + height * 0.035f;
        // The radius is taken again at every point's own height, so the arc follows the body as it
        // curves; the extra 1% keeps the tube's centre line just outside the surface.
        const float r = DropletBody::RadiusAt(radius, height, y) * 1.01f;
        // Runs from 73 to 107 degrees, a 34 degree arc centred on the front.
        const float angle = glm::radians(90.0f + u * 34.0f);
        arc.push_back({std::cos(angle) * r, y, std::sin(angle) * r});
    }
    Mesh smile = MeshFactory::Tube(arc, radius * 0.035f, detail.smileSides, true);
    smile.SetColor(ink);
    face.Append(smile);
    return face;
}

// Builds the set on the first call for a height and returns the stored one afterwards. The
// reference stays good while other heights are added, because a std::map does not move its
// elements. The key is the exact float, so even slightly different heights build separate sets.
const SharedMeshes& GetShared(float height) {
    // One set per droplet height: ordinary, chubby and special droplets each keep theirs.
    static std::map<float, SharedMeshes> byHeight;
    SharedMeshes& shared = byHeight[height];
    if (shared.dropletBody) {
        return shared;
    }
    // Every part below is sized from this radius and the height, so a taller droplet gets larger
    // features in the same proportions. A height of 1 gives a radius of 0.44.
    const float radius = height * 0.44f;
    shared.dropletHeight = height;
    shared.dropletBody = MeshFactory::Share(DropletBody::Make(radius, height));
    shared.dropletBodyDistant =
        MeshFactory::Share(DropletBody::Make(radius, height, DistantDroplet));
    shared.dropletBodyFar = MeshFactory::Share(DropletBody::Make(radius, height, FarDroplet));
    shared.dropletFace = MeshFactory::Share(MakeFace(radius, height));
    shared.dropletFaceDistant = MeshFactory::Share(MakeFace(radius, height, DistantFace));
    shared.dropletFaceFar = MeshFactory::Share(MakeFace(radius, height, FarFace));

    const float eyeY = height * 0.47f;
    const float eyeR = DropletBody::RadiusAt(radius, height, eyeY);
    Mesh glasses;
    const Mesh lens = MeshFactory::Cylinder(radius * 0.24f, radius * 0.06f, 20);
    for (float side : {-1.0f, 1.0f}) {
        // The same angles and height as the eyes in MakeFace, and farther out (1.08 against 0.93),
        // so that the lenses cover them. Moving the eyes means moving these too.
        const float angle = glm::radians(90.0f - side * 22.0f);
        const glm::vec3 at{std::cos(angle) * eyeR * 1.08f, eyeY, std::sin(angle) * eyeR * 1.08f};
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        m = glm::rotate(m, std::atan2(at.x, at.z), {0.0f, 1.0f, 0.0f});
        // A cylinder is built standing upright; the quarter turn points its axis outward, so that
        // its flat end faces forward as a lens.
        glasses.Append(lens, glm::rotate(m, Pi * 0.5f, {1.0f, 0.0f, 0.0f}));
    }
    // The bridge: a short tube bowed up and forward in the middle, joining the two lenses across
    // the front.
    glasses.Append(MeshFactory::Tube({{-eyeR * 0.3f, eyeY + radius * 0.05f, eyeR * 1.05f},
                                      {0.0f, eyeY + radius * 0.09f, eyeR * 1.1f},
                                      {eyeR * 0.3f, eyeY + radius * 0.05f, eyeR * 1.05f}},
                                     radius * 0.03f, 6));
    shared.sunglasses = MeshFactory::Share(glasses);

    Mesh shoes;
    const Mesh shoe =
        MeshFactory::RoundedBox({radius * 0.55f, radius * 0.32f, radius * 0.8f}, radius * 0.14f);
    for (float side : {-1.0f, 1.0f}) {
        // The shoes are set forward of the body's middle, towards the side with the face.
        shoes.Append(shoe, glm::translate(glm::mat4(1.0f),
                                          {side * radius * 0.42f, radius * 0.1f, radius * 0.3f}));
    }
    shared.shoes = MeshFactory::Share(shoes);

    Mesh pack =
        MeshFactory::RoundedBox({radius * 1.1f, radius * 1.2f, radius * 0.6f}, radius * 0.2f);
    Mesh backpack;
    // On the -Z side, opposite the face, and sunk partly into the back so that no gap shows.
    backpack.Append(pack, glm::translate(glm::mat4(1.0f), {0.0f, height * 0.38f, -radius * 0.95f}));
    shared.backpack = MeshFactory::Share(backpack);

    Mesh bolt;
    const Mesh spike = MeshFactory::Cone(radius * 0.22f, radius * 0.6f, 8);
    bolt.Append(spike, glm::translate(glm::mat4(1.0f), {0.0f, height * 1.25f, 0.0f}));
    // The same cone turned half round about its base, so the two join there into one shape with a
    // point at each end. The height above the droplet is baked into the mesh.
    bolt.Append(spike, glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, height * 1.25f, 0.0f}),
                                   Pi, {1.0f, 0.0f, 0.0f}));
    shared.speedIcon = MeshFactory::Share(bolt);
    return shared;
}

// The droplet's procedural animation, driven by the animator's triggers and "jumpAnim".
Animator::Motion DropletMotion(Transform& body) {
    struct State {
        // The turn picked by the last "jump1". It is kept through later states, so a mid-air jump
        // goes on using it; 0 means no turn.
        int jump = 0;
        // The angle of the running hop, in radians. It is kept through a jump, so the stride
        // resumes where it left off.
        float phase = 0.0f;
        // The animator's trigger epoch when its triggers were last consumed: all of them have
        // been clear since, while it stays the same. They are set a few times in a droplet's life,
        // so they are found by name then.
        unsigned triggersConsumedAt = 0;
        // The animator's state epoch when its state was last looked at, and whether it was "Run":
        // the state changes only when it is entered, which moves the epoch on.
        unsigned stateSeenAt = 0;
        bool isRunning = false;
        // The animator whose epochs these are: on another one, it looks at everything afresh.
        const Animator* seenIn = nullptr;
    };
    // The state lives in the motion itself, next to the pointer it writes through, and the motion
    // in its animator, in the line the animator's state time is in.
    Transform* target = &body;
    // The state is captured by value, so every copy of the motion has its own. A copy run by
    // another animator still holds the epochs of the first, which is what the check below catches.
    auto motion = [state = State{}, target](Animator& animator, float dt) mutable {
        if (state.seenIn != &animator) {
            state.seenIn = &animator;
            // One less than the current epoch is sure to differ from it, even at 0 where unsigned
            // arithmetic wraps, so both checks below run on this first call.
            state.triggersConsumedAt = animator.GetTriggerEpoch() - 1u;  // not yet
            state.stateSeenAt = animator.GetStateEpoch() - 1u;
        }
        // The triggers are looked at only when one was set since they were last consumed.
        if (state.triggersConsumedAt != animator.GetTriggerEpoch()) {
            state.triggersConsumedAt = animator.GetTriggerEpoch();
            // The order matters when several triggers are set at once: each is consumed, and the
            // last state played stands, so "run" wins over "midJump" and "midJump" over "jump1".
            if (animator.ConsumeTrigger("jump1")) {
                state.jump = animator.GetInteger("jumpAnim");
                animator.Play("Jump");
            }
            if (animator.ConsumeTrigger("midJump")) {
                animator.Play("MidJump");
            }
            if (animator.ConsumeTrigger("run")) {
                animator.Play("Run");
            }
        }
        if (state.stateSeenAt != animator.GetStateEpoch()) {
            // An animator that has not entered a state yet starts out running.
            if (animator.GetCurrentState().empty()) {
                animator.Play("Run");
            }
            // The epoch is read again here because the Play just above may have moved it. Keeping
            // the earlier value would repeat this check on the next frame.
            state.stateSeenAt = animator.GetStateEpoch();
            // The name is compared only when the state has changed, and the frames in between use
            // the stored answer.
            state.isRunning = animator.GetCurrentState() == "Run";
        }
        // Read after the triggers are handled, since a Play above may have entered a new state.
        const float t = animator.stateTime;
        glm::vec3 offset{0.0f};
        glm::vec3 scale{1.0f};
        glm::quat spin{1.0f, 0.0f, 0.0f, 0.0f};
        if (state.isRunning) {
            // At 11 radians a second, and with one hop for each half wave, a droplet makes about
            // 3.5 hops a second.
            state.phase += dt * 11.0f;
            const float wave = std::sin(state.phase);
            const float hop = std::abs(wave);
            offset.y = hop * 0.09f;
            // Flattest on landing: with hop at 0 the height is 0.88, and at the top of the hop it
            // is 1.
            const float squash = 1.0f - (1.0f - hop) * 0.12f;
            // Widening by one over the square root keeps the volume, since across * across *
            // squash is 1. At 0.88 the body is about 1.066 wide.
            const float across = 1.0f / std::sqrt(squash);
            scale = {across, squash, across};
            // The roll uses the signed wave, so the body leans one way on one hop and the other
            // way on the next, by up to 0.12 radians.
            spin = glm::angleAxis(wave * 0.12f, glm::vec3(0.0f, 0.0f, 1.0f));
        } else {
            // The take-off squash, then the jump's own turn over 0.8 s, then a stretched glide.
            const float k = std::clamp(t / 0.8f, 0.0f, 1.0f);
            // Smoothstep: the turn starts and ends without a jerk. At 0.4 s, k and ease are both
            // 0.5 and the body is half way round.
            const float ease = k * k * (3.0f - 2.0f * k);
            // A full circle ends in the pose it began with, so the glide after 0.8 s goes on
            // without a snap.
            const float turn = ease * 2.0f * Pi;
            switch (state.jump) {
                // Case 2 spins about the upright axis, 3 and 4 somersault in opposite directions,
                // and 1 only rocks to either side by up to 0.35 radians. Other values leave the
                // body upright.
                case 2:
                    spin = glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f));
                    break;
                case 3:
                    spin = glm::angleAxis(-turn, glm::vec3(1.0f, 0.0f, 0.0f));
                    break;
                case 4:
                    spin = glm::angleAxis(turn, glm::vec3(1.0f, 0.0f, 0.0f));
                    break;
                case 1:
                    spin = glm::angleAxis(std::sin(ease * Pi * 2.0f) * 0.35f, glm::vec3(0, 0, 1));
                    break;
                default:
                    break;
            }
            // For the first 0.12 s the body dips to 0.75 of its height at the middle and recovers.
            // Then it stretches to about 1.12 near 0.6 s. The time is held at 1.2 s, where the
            // sine is almost back to zero, so a long glide keeps nearly its plain shape instead of
            // pulsing.
            const float stretch = t < 0.12f ? 1.0f - 0.25f * std::sin(t / 0.12f * Pi)
                                            : 1.0f + 0.12f * std::sin(std::min(t, 1.2f) * 2.6f);
            const float across = 1.0f / std::sqrt(stretch);
            scale = {across, stretch, across};
            // Turn about the body's middle rather than its feet.
            const glm::vec3 pivot{0.0f, 0.4f, 0.0f};
            // Moves the body so that the pivot stays put under the rotation. Upside down after
            // half a somersault, the pivot would be at -0.4, so the offset is 0.8 upward. The
            // pivot is a fixed 0.4, not scaled by the droplet's height.
            offset = pivot - spin * pivot;
        }
        // The whole pose is written afresh on every call, so nothing adds up and no trace of the
        // previous state remains.
        target->localPosition = offset;
        target->localRotation = spin;
        target->localScale = scale;
    };
    // Stops the build if the state grows too large to be held inside the animator, since the
    // motion would then no longer sit beside the state time.
    static_assert(Animator::Motion::IsHeldInline<decltype(motion)>);
    return motion;
}

}  // namespace

Material Lit(const glm::vec4& color, float smoothness) {
    return Material::MakeLit(color, smoothness);
}

Material Unlit(const glm::vec4& color) {
    return Material::MakeUnlit(color);
}

// Gives a part plainer meshes that switch together with its body's. The body's pixel limits are
// scaled by the two heights, so with a limit of 100 and a part 0.3 as tall, the part changes at 30
// pixels, at the same distance as the body. The body's own limits must be set before this call,
// and the ratio holds only when both are drawn at the same scale.
void WearDistantWith(MeshRenderer& part, std::shared_ptr<const Mesh> distant,
                     const MeshRenderer& body, std::shared_ptr<const Mesh> far) {
    // Without one of these meshes there is nothing to match, and the part keeps its single mesh at
    // all sizes.
    if (!part.mesh || !body.mesh || !distant) {
        return;
    }
    const float bodyTall = body.mesh->boundsMax.y - body.mesh->boundsMin.y;
    const float partTall = part.mesh->boundsMax.y - part.mesh->boundsMin.y;
    // A flat mesh has no height to compare, and a body height of zero would be divided by below.
    if (bodyTall <= 0.0f || partTall <= 0.0f) {
        return;
    }
    part.distantMesh = std::move(distant);
    part.distantBelowPixels = body.distantBelowPixels * partTall / bodyTall;
    // The farthest mesh needs a partner on the body too, otherwise the part would have no limit to
    // follow.
    if (far && body.farMesh) {
        part.farMesh = std::move(far);
        part.farBelowPixels = body.farBelowPixels * partTall / bodyTall;
    }
}

// Makes one plane, shapes and shades it, cuts the hidden outlines out and only then splits it into
// tiles, so heights and shades run on across tile borders.
GameObject& MakeGround(Scene& scene, const glm::vec2& size, const glm::vec4& color,
                       const std::vector<std::vector<glm::vec2>>& hidden) {
    GameObject& ground = scene.CreateObject("Ground");
    // The longer side sets the count: 64 units give 20 cells. The clamp keeps a small ground from
    // looking bare and a huge one from growing without limit.
    const int cells =
        std::clamp(static_cast<int>(std::max(size.x, size.y) / GroundCellSize), 8, 120);
    Mesh mesh = MeshFactory::Plane(size, cells);
    // Gentle patches of lighter and darker grass, faceted.
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        glm::vec3& p = mesh.positions[i];
        // Heights run from -0.05 to just under 0.01, so the grass hardly rises above the zero
        // level on which other things stand.
        p.y = (Hash01(static_cast<std::uint32_t>(i) * 7u + 3u) - 0.5f) * 0.06f - 0.02f;
    }
    mesh.colors.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const float patch = std::sin(p.x * 0.35f + 1.3f) * std::cos(p.z * 0.3f) * 0.5f + 0.5f;
        // A different multiplier and offset from those used for the height, so bright specks do
        // not simply follow the bumps.
        const float speck = Hash01(static_cast<std::uint32_t>(i) * 13u + 1u);
        // The patch runs from 0 to 1, which puts the shade between 0.9 and about 1.09, a factor on
        // the ground colour.
        const float shade = 0.9f + patch * 0.14f + speck * 0.05f;
        mesh.colors[i] = {shade, shade, shade * 0.96f, 1.0f};
    }
    // After the heights are set, since the direction of each facet follows from the final
    // positions.
    mesh.MakeFlatShaded();
    // Each outline is cut from the result of the one before; an empty list leaves the ground
    // whole.
    for (const std::vector<glm::vec2>& outline : hidden) {
        mesh = MeshFactory::CutAway(mesh, outline);
    }
    // In tiles, so that those out of view are not drawn.
    const int tiles = std::clamp(cells / GroundTileCells, 1, 8);
    for (const Mesh& tile : MeshFactory::Tiles(mesh, tiles, tiles)) {
        // The tile count follows the cells: 20 cells at 6 to a tile ask for 3 by 3. The tiles are
        // children of the ground, so moving it moves them all.
        GameObject& part = scene.CreateObject("GroundTile", &ground.transform);
        AddRenderer(part, MeshFactory::Share(tile), {Lit(color, 0.05f)}, false).isBackdrop = true;
    }
    return ground;
}

// Puts the path on the root and the drawn track in a child, both from the same points, so that
// what follows the path stays on the track. The drawn mesh has up to three sub-meshes, in the
// order of the materials at the end: the ribbon, the rails and the posts.
GameObject& MakeTrack(Scene& scene, const std::string& name, const std::vector<glm::vec3>& points,
                      const TrackStyle& style) {
    GameObject& root = scene.CreateObject(name);
    PathCreator& path = root.AddComponent<PathCreator>();
    path.controlPoints = points;
    const VertexPath curve(points, false, 16);
    std::vector<glm::vec3> samples;
    const float length = curve.GetLength();
    // About one sample every 0.2 units, and at least two steps for a very short track. A length of
    // 10 gives 50 steps and 51 samples, both ends included.
    const int steps = std::max(2, static_cast<int>(length / 0.2f));
    for (int i = 0; i <= steps; ++i) {
        samples.push_back(curve.GetPointAtDistance(length * static_cast<float>(i) / steps,
                                                   EndOfPathInstruction::Stop));
    }
    Mesh mesh = MeshFactory::Ribbon(samples, style.width, style.thickness);
    // Marks the ribbon as a sub-mesh of its own before anything is added, so that the rails and
    // posts become the second and third and take their own materials.
    mesh.subMeshes.push_back({0, static_cast<std::uint32_t>(mesh.indices.size())});
    Mesh rails;
    for (float side : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> rail;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // The direction is taken between the neighbouring samples. At either end the index is
            // held in range, so the sample itself stands in for the missing neighbour.
            const glm::vec3 ahead = samples[std::min(i + 1, samples.size() - 1)];
            const glm::vec3 behind = samples[i == 0 ? 0 : i - 1];
            // The up vector crossed with the direction gives a level sideways vector. Where the
            // track runs straight up, or samples coincide, it has no length, and the X axis is
            // used rather than dividing by zero.
            glm::vec3 across = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), ahead - behind);
            across = glm::length(across) > 1e-6f ? glm::normalize(across) : glm::vec3(1, 0, 0);
            rail.push_back(samples[i] + across * (side * style.width * 0.5f) +
                           glm::vec3(0.0f, style.railRadius * 0.6f, 0.0f));
        }
        rails.Append(MeshFactory::Tube(rail, style.railRadius, 10));
    }
    mesh.Append(rails, glm::mat4(1.0f), true);
    if (style.supportSpacing > 0.0f) {
        Mesh posts;
        // The posts number one more than the whole spacings and stand in the middle of equal
        // shares of the track. A length of 10 with a spacing of 5 gives three, at about 1.67, 5
        // and 8.33, so none stands right at an end.
        const int count = std::max(1, static_cast<int>(length / style.supportSpacing));
        for (int i = 0; i <= count; ++i) {
            const glm::vec3 p = curve.GetPointAtDistance(
                length * (static_cast<float>(i) + 0.5f) / (count + 1), EndOfPathInstruction::Stop);
            // From the ground to the underside of the track. Where the track lies on or almost on
            // the ground, the check below leaves the post out.
            const float h = p.y - style.thickness - style.groundHeight;
            if (h > 0.05f) {
                posts.Append(MeshFactory::Cylinder(style.railRadius * 1.1f, h, 10),
                             glm::translate(glm::mat4(1.0f), {p.x, style.groundHeight, p.z}));
            }
        }
        mesh.Append(posts, glm::mat4(1.0f), true);
    }
    GameObject& drawn = scene.CreateObject(name + "-Track", &root.transform);
    AddRenderer(drawn, MeshFactory::Share(mesh),
                {Lit(style.color, 0.35f), Lit(style.railColor, 0.5f), Lit(Palette::Wood, 0.1f)},
                false);
    return root;
}

GameObject& MakeTrigger(Scene& scene, const std::string& name, const std::string& tag,
                        const glm::vec3& center, const glm::vec3& size, Transform* parent) {
    GameObject& trigger = scene.CreateObject(name, parent);
    trigger.tag = tag;
    // The position is set in world space after parenting, so the centre is given in world
    // coordinates even under a parent.
    trigger.transform.SetPosition(center);
    Collider& collider = trigger.AddComponent<Collider>();
    collider.isTrigger = true;
    collider.shape = ColliderShape::Box;
    collider.size = size;
    return trigger;
}

// Builds the basin on the root, with the water, two height markers and the trigger as children.
// The markers are bare transforms at the starting level and the goal level, measured up from the
// pool's floor.
PoolParts MakePool(Scene& scene, const glm::vec3& center, const glm::vec2& innerSize, float depth,
                   float goalFraction, const PoolStyle& style) {
    PoolParts parts;
    GameObject& root = scene.CreateObject("Pool");
    root.transform.localPosition = center;
    parts.root = &root;
    Mesh basin = MeshFactory::Basin(innerSize, style.cornerRadius, style.wallThickness, depth);
    AddRenderer(
        root, MeshFactory::Share(basin),
        {Lit(style.wallColor, 0.2f), Lit(style.rimColor, 0.45f), Lit(style.floorColor, 0.1f)},
        false);
    const float emptyHeight = depth * 0.12f;
    // The clamp keeps the goal inside the basin whatever the caller asks. With a depth of 2 and a
    // fraction of 0.6, the water starts at 0.24 and has its goal at 1.2.
    const float goalHeight = depth * std::clamp(goalFraction, 0.1f, 0.98f);
    GameObject& water = scene.CreateObject("WaterPlane", &root.transform);
    water.transform.localPosition = {0.0f, emptyHeight, 0.0f};
    WaterSurface& surface = water.AddComponent<WaterSurface>();
    // Slightly larger than the inside of the basin, so that the water's edge runs 0.01 into the
    // walls and no gap shows.
    surface.size = innerSize + glm::vec2(0.02f);
    surface.cornerRadius = style.cornerRadius;
    parts.waterPlane = &water;
    GameObject& first = scene.CreateObject("WaterFirstDrop", &root.transform);
    first.transform.localPosition = {0.0f, emptyHeight, 0.0f};
    parts.firstDrop = &first.transform;
    GameObject& goal = scene.CreateObject("WaterGoal", &root.transform);
    goal.transform.localPosition = {0.0f, goalHeight, 0.0f};
    parts.goal = &goal.transform;
    // The box fills the basin from floor to rim. MakeTrigger takes a world position, hence the
    // pool's centre is added here, unlike for the children above.
    GameObject& trigger =
        MakeTrigger(scene, "Water", "Water", center + glm::vec3(0.0f, depth * 0.5f, 0.0f),
                    {innerSize.x, depth, innerSize.y}, &root.transform);
    parts.waterTrigger = &trigger;
    return parts;
}

GameObject& MakeTree(Scene& scene, const glm::vec3& position, float scale,
                     const glm::vec4& leafColor) {
    GameObject& tree = scene.CreateObject("Tree");
    tree.transform.localPosition = position;
    tree.transform.localScale = glm::vec3(scale);
    // Taken from the position, so a tree keeps its shades each time the scene is built. The
    // absolute value matters because converting a negative float to unsigned is undefined. At x 2
    // and z 1 the seed is 177.
    const auto seed = static_cast<std::uint32_t>(std::abs(position.x * 73.0f + position.z * 31.0f));
    Mesh mesh = MeshFactory::Cylinder(0.16f, 1.3f, 8);
    // Capped, though its foot is in the ground: the tree is closed and its back faces are skipped.
    mesh.Append(MeshFactory::Cone(0.3f, 0.3f, 8));
    mesh.subMeshes.push_back({0, static_cast<std::uint32_t>(mesh.indices.size())});
    Mesh crown;
    const glm::vec3 blobs[4] = {
        {0.0f, 1.75f, 0.0f}, {0.42f, 1.45f, 0.1f}, {-0.4f, 1.5f, -0.12f}, {0.05f, 1.45f, 0.42f}};
    const float sizes[4] = {0.78f, 0.55f, 0.58f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        Mesh blob = MeshFactory::Sphere(sizes[i], 10, 7);
        // Each ball of leaves gets its own shade from 0.88 to just under 1.08, which varies the
        // one leaf colour.
        const float shade = 0.88f + 0.2f * Hash01(seed + static_cast<std::uint32_t>(i));
        blob.SetColor({shade, shade, shade, 1.0f});
        crown.Append(blob, glm::translate(glm::mat4(1.0f), blobs[i]));
    }
    // Done before joining, so only the crown is faceted and the trunk keeps its smooth sides.
    crown.MakeFlatShaded();
    mesh.Append(crown, glm::mat4(1.0f), true);
    MeshRenderer& r = AddRenderer(tree, MeshFactory::Share(mesh),
                                  {Lit(Palette::Wood, 0.05f), Lit(leafColor, 0.15f)}, true);
    r.shadowScale = 0.8f;
    return tree;
}

GameObject& MakeRock(Scene& scene, const glm::vec3& position, float radius, std::uint32_t seed,
                     const glm::vec4& color) {
    GameObject& rock = scene.CreateObject("Rock");
    rock.transform.localPosition = position;
    // The seed sets the turn as well as the shape, so rocks sharing a seed come out identical.
    rock.transform.localRotation =
        glm::angleAxis(Hash01(seed) * 2.0f * Pi, glm::vec3(0.0f, 1.0f, 0.0f));
    AddRenderer(rock, MeshFactory::Share(MeshFactory::Rock(radius, seed)), {Lit(color, 0.2f)},
                true);
    return rock;
}

GameObject& MakeGrassTuft(Scene& scene, const glm::vec3& position, float scale, std::uint32_t seed,
                          const glm::vec4& color) {
    GameObject& tuft = scene.CreateObject("GrassTuft");
    tuft.transform.localPosition = position;
    tuft.transform.localScale = glm::vec3(scale);
    AddRenderer(tuft, MeshFactory::Share(MeshFactory::GrassTuft(0.12f, 0.35f, 9, seed)),
                {Lit(color, 0.1f)}, false);
    return tuft;
}

GameObject& MakeFlower(Scene& scene, const glm::vec3& position, const glm::vec4& petalColor) {
    GameObject& flower = scene.CreateObject("Flower");
    flower.transform.localPosition = position;
    // Capped, so that the flower is closed and its back faces are skipped.
    Mesh mesh = MeshFactory::Cylinder(0.015f, 0.3f, 5);
    // The colours go into the vertices, so stalk, petals and heart share a single white material
    // and are drawn as one mesh.
    mesh.SetColor(Palette::GrassDark);
    const Mesh petal = MeshFactory::Sphere(0.055f, 8, 6);
    for (int i = 0; i < 5; ++i) {
        // Five petals spaced 72 degrees apart, each flattened below to half its height.
        const float a = 2.0f * Pi * static_cast<float>(i) / 5.0f;
        Mesh p = petal;
        p.SetColor(petalColor);
        mesh.Append(p, glm::scale(glm::translate(glm::mat4(1.0f),
                                                 {std::cos(a) * 0.06f, 0.31f, std::sin(a) * 0.06f}),
                                  {1.0f, 0.5f, 1.0f}));
    }
    Mesh heart = MeshFactory::Sphere(0.04f, 8, 6);
    heart.SetColor({1.0f, 0.85f, 0.25f, 1.0f});
    mesh.Append(heart, glm::translate(glm::mat4(1.0f), {0.0f, 0.32f, 0.0f}));
    AddRenderer(flower, MeshFactory::Share(mesh), {Lit(glm::vec4(1.0f), 0.2f)}, false);
    return flower;
}

GameObject& MakeFence(Scene& scene, const std::vector<glm::vec3>& points, const glm::vec4& color) {
    GameObject& fence = scene.CreateObject("Fence");
    Mesh mesh;
    const Mesh post = MeshFactory::RoundedBox({0.14f, 0.7f, 0.14f}, 0.05f, 2);
    for (const glm::vec3& p : points) {
        // The box is centred on its origin, so half of its 0.7 height lifts the foot onto the
        // point.
        mesh.Append(post, glm::translate(glm::mat4(1.0f), p + glm::vec3(0.0f, 0.35f, 0.0f)));
    }
    // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty list. A
    // single point gives one post and no rails.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 a = points[i];
        const glm::vec3 b = points[i + 1];
        const glm::vec3 d = b - a;
        const float len = glm::length(glm::vec2(d.x, d.z));
        // The yaw that turns the rail's long Z side along the span. A step of 3 in x and 4 in z
        // gives a rail 5 long at about 37 degrees. The length ignores height, so rails stay level
        // at the middle height of their two posts.
        const float yaw = std::atan2(d.x, d.z);
        for (float h : {0.25f, 0.5f}) {
            glm::mat4 m =
                glm::translate(glm::mat4(1.0f), (a + b) * 0.5f + glm::vec3(0.0f, h, 0.0f));
            m = glm::rotate(m, yaw, {0.0f, 1.0f, 0.0f});
            mesh.Append(MeshFactory::RoundedBox({0.06f, 0.09f, len}, 0.03f, 1), m);
        }
    }
    AddRenderer(fence, MeshFactory::Share(mesh), {Lit(color, 0.1f)}, false);
    return fence;
}

GameObject& MakeSpawner(Scene& scene, const glm::vec3& position, const glm::vec4& color) {
    GameObject& root = scene.CreateObject("Spawner");
    root.transform.localPosition = position;
    GameObject& body = scene.CreateObject("SpawnerBody", &root.transform);
    // The house of `segments` around, its roof of `rings` up (its small door is plain enough).
    auto build = [](int segments, int rings) {
        Mesh house = MeshFactory::Cylinder(0.9f, 0.9f, segments);
        house.SetColor(glm::vec4(1.0f));
        // The wall is closed off as the first sub-mesh; the roof and the door follow as the second
        // and third, matching the stone, the given colour and the dark material below.
        house.subMeshes.push_back({0, static_cast<std::uint32_t>(house.indices.size())});
        Mesh roof = DropletBody::Make(1.05f, 1.9f, segments, rings);
        // The roof is a droplet shape that brings its own division for two materials. Clearing it
        // makes the roof a single part, so the door keeps its place as the third.
        roof.subMeshes.clear();
        Mesh roofPlaced;
        roofPlaced.Append(roof, glm::translate(glm::mat4(1.0f), {0.0f, 0.6f, 0.0f}));
        house.Append(roofPlaced, glm::mat4(1.0f), true);
        Mesh door = MeshFactory::Capsule(0.3f, 0.9f, 16, 6);
        Mesh doorPlaced;
        // Set into the wall on the -Z side and flattened, so that only a shallow bulge stands out.
        doorPlaced.Append(door, glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.42f, -0.8f}),
                                           {1.0f, 1.0f, 0.35f}));
        house.Append(doorPlaced, glm::mat4(1.0f), true);
        return house;
    };
    MeshRenderer& house = AddRenderer(
        body, MeshFactory::Share(build(28, 20)),
        {Lit(Palette::Stone, 0.2f), Lit(color, 0.6f), Lit({0.25f, 0.2f, 0.35f, 1.0f}, 0.1f)}, true);
    // As the game's camera shows it, a few hundred pixels tall at most: as round with fewer.
    house.distantMesh = MeshFactory::Share(build(20, 14));
    house.distantBelowPixels = DistantSpawnerPixels;
    Animator& animator = root.AddComponent<Animator>();
    // The animator sits on the root but moves only the body, so the bulge leaves the spawner's own
    // transform alone.
    animator.motion = Motions::Bulge(body, "bulge", 1.18f, 0.4f);
    return root;
}

GameObject& MakeCamera(Scene& scene, const glm::vec3& position, const glm::vec3& lookAt,
                       float fieldOfView) {
    GameObject& object = scene.CreateObject("Camera");
    object.transform.localPosition = position;
    // The two points must differ, since a zero direction cannot be normalized, and the view must
    // not run straight up or down, where the up vector gives no sideways direction.
    object.transform.localRotation =
        glm::quatLookAtLH(glm::normalize(lookAt - position), glm::vec3(0.0f, 1.0f, 0.0f));
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = fieldOfView;
    camera.backgroundColor = {0.78f, 0.92f, 1.0f, 1.0f};
    return object;
}

void MakeLights(Scene& scene, const LightRig& rig) {
    GameObject& sun = scene.CreateObject("Sun");
    // A directional light depends only on its rotation, so the sun gets no position; the point
    // light below is the opposite case.
    sun.transform.localRotation = Transform::EulerToQuat(rig.sunEuler);
    Light& sunLight = sun.AddComponent<Light>();
    sunLight.type = Light::Type::Directional;
    sunLight.color = rig.sunColor;
    sunLight.intensity = rig.sunIntensity;
    GameObject& lamp = scene.CreateObject("PointLight");
    lamp.transform.localPosition = rig.pointPosition;
    Light& point = lamp.AddComponent<Light>();
    point.type = Light::Type::Point;
    point.color = rig.pointColor;
    point.intensity = rig.pointIntensity;
    point.range = rig.pointRange;
}

GameObject& MakeVideoBillboard(Scene& scene, const glm::vec3& position, const glm::vec2& size,
                               const std::string& clipName, float yawDegrees) {
    GameObject& board = scene.CreateObject("VideoBillboard");
    board.transform.localPosition = position;
    board.transform.localRotation =
        glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    const float postHeight = 0.6f;
    Mesh frame = MeshFactory::RoundedBox({size.x + 0.2f, size.y + 0.2f, 0.12f}, 0.06f, 2);
    Mesh placed;
    // The frame is 0.12 thick and centred at z 0.05, so its front lies at -0.01. The picture below
    // goes to -0.02, just clear of it, so the two surfaces do not flicker through each other.
    placed.Append(frame,
                  glm::translate(glm::mat4(1.0f), {0.0f, postHeight + size.y * 0.5f, 0.05f}));
    for (float side : {-1.0f, 1.0f}) {
        placed.Append(MeshFactory::Cylinder(0.06f, postHeight + 0.1f, 8),
                      glm::translate(glm::mat4(1.0f), {side * size.x * 0.4f, 0.0f, 0.08f}));
    }
    AddRenderer(board, MeshFactory::Share(placed), {Lit(Palette::Wood, 0.2f)}, true);

    const std::string textureName = "Billboard-" + clipName;
    // Boards showing the same clip share one texture under the clip's name, so a second board
    // creates none. A negative id means that there is none yet.
    int textureId = RenderTexture::FindByName(textureName);
    if (textureId < 0) {
        const VideoClip* clip = VideoClipLibrary::Find(clipName);
        // A clip that is not registered still gets a texture, a square one, so clips should be
        // registered before the scene is built if the picture is to have their shape.
        const glm::vec2 canvas = clip != nullptr ? clip->size : glm::vec2(512.0f);
        // Scales the longer side to 512 and keeps the proportions: a 1024 by 512 clip gets a 512
        // by 256 texture.
        const float fit = 512.0f / std::max(canvas.x, canvas.y);
        textureId = RenderTexture::Create(static_cast<int>(canvas.x * fit),
                                          static_cast<int>(canvas.y * fit), textureName);
    }
    GameObject& picture = scene.CreateObject("Picture", &board.transform);
    picture.transform.localPosition = {0.0f, postHeight + size.y * 0.5f, -0.02f};
    // The plane is made lying flat and facing up; this quarter turn stands it upright to face -Z,
    // the front of the board.
    picture.transform.localRotation = glm::angleAxis(-Pi * 0.5f, glm::vec3(1.0f, 0.0f, 0.0f));
    Material screen = Unlit(glm::vec4(1.0f));
    screen.textureId = textureId;
    AddRenderer(picture, MeshFactory::Share(MeshFactory::Plane(size, 1)), {screen}, false);
    VideoPlayer& player = picture.AddComponent<VideoPlayer>();
    player.clipName = clipName;
    player.targetTextureId = textureId;
    player.isLooping = true;
    player.playOnEnable = true;
    return board;
}

GameObject& MakeCloud(Scene& scene, const glm::vec3& position, float scale) {
    GameObject& cloud = scene.CreateObject("Cloud");
    cloud.transform.localPosition = position;
    cloud.transform.localScale = glm::vec3(scale);
    Mesh mesh;
    // The first three numbers are a puff's centre and the fourth is its radius.
    const glm::vec4 puffs[5] = {{0.0f, 0.0f, 0.0f, 1.0f},
                                {0.9f, -0.15f, 0.1f, 0.75f},
                                {-0.95f, -0.2f, 0.0f, 0.7f},
                                {0.4f, 0.35f, 0.0f, 0.7f},
                                {-0.45f, 0.3f, 0.1f, 0.6f}};
    for (const glm::vec4& p : puffs) {
        mesh.Append(MeshFactory::Sphere(p.w, 14, 10),
                    glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(p)), {1.0f, 0.8f, 1.0f}));
    }
    Material white = Lit({1.0f, 1.0f, 1.0f, 1.0f}, 0.0f);
    // Some light of its own keeps the shaded underside from turning grey.
    white.emission = 0.55f;
    AddRenderer(cloud, MeshFactory::Share(mesh), {white}, false);
    return cloud;
}

// Makes the object that droplets are copied from. The root carries the physics and the animator,
// and "Body" beneath it is the only transform the animation moves. The face and the gear hang
// under "Body" and hop and turn with it, while the speed lines, bonus icon and splash point hang
// on the root and stay steady.
GameObject& MakeDropletTemplate(Scene& scene, const std::string& name, const DropletLook& look) {
    const SharedMeshes& shared = GetShared(look.height);
    GameObject& root = scene.CreateObject(name);
    root.tag = "Player";  // what the flowers along the tracks bounce for
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    Collider& collider = root.AddComponent<Collider>();
    // For a height of 1 the ball reaches from 0.02 to 0.78, round the full part of the droplet and
    // short of its tip.
    collider.radius = look.height * 0.38f;
    collider.center = {0.0f, look.height * 0.4f, 0.0f};

    GameObject& meshBoy = scene.CreateObject("MeshBoy", &root.transform);
    GameObject& bodyPose = scene.CreateObject("Body", &meshBoy.transform);
    MeshRenderer& bodyRenderer = AddRenderer(bodyPose, shared.dropletBody,
                                             {Lit(look.body, 0.65f), Lit(look.accent, 0.4f)}, true);
    // These limits are set before the face is handled, because WearDistantWith works out the
    // face's limits from them.
    bodyRenderer.distantMesh = shared.dropletBodyDistant;
    bodyRenderer.distantBelowPixels = DistantDropletPixels;
    bodyRenderer.farMesh = shared.dropletBodyFar;
    bodyRenderer.farBelowPixels = FarDropletPixels;
    GameObject& face = scene.CreateObject("Face", &bodyPose.transform);
    MeshRenderer& faceRenderer =
        AddRenderer(face, shared.dropletFace, {Unlit(glm::vec4(1.0f))}, false);
    WearDistantWith(faceRenderer, shared.dropletFaceDistant, bodyRenderer, shared.dropletFaceFar);

    GameObject& glasses = scene.CreateObject("Sunglasses", &bodyPose.transform);
    AddRenderer(glasses, shared.sunglasses, {Lit({0.08f, 0.08f, 0.12f, 1.0f}, 0.95f)}, false);
    // The gear is built on every droplet but starts switched off, so putting a piece on only means
    // activating it.
    glasses.SetActive(false);
    GameObject& shoes = scene.CreateObject("Shoes", &bodyPose.transform);
    AddRenderer(shoes, shared.shoes, {Lit({0.95f, 0.3f, 0.3f, 1.0f}, 0.4f)}, false);
    shoes.SetActive(false);
    GameObject& backpack = scene.CreateObject("Backpack", &bodyPose.transform);
    AddRenderer(backpack, shared.backpack, {Lit({1.0f, 0.72f, 0.25f, 1.0f}, 0.2f)}, false);
    backpack.SetActive(false);

    GameObject& lines = scene.CreateObject("SpeedLines", &root.transform);
    lines.transform.localPosition = {0.0f, look.height * 0.45f, -look.height * 0.3f};
    // Turns +Y to -Z, so that the lines stream out behind the droplet, away from the face.
    lines.transform.localRotation = glm::angleAxis(-Pi * 0.5f, glm::vec3(1.0f, 0.0f, 0.0f));
    ParticleSystem& speedLines = lines.AddComponent<ParticleSystem>();
    speedLines.playOnEnable = false;
    speedLines.isStretched = true;
    // Bold enough to read at a glance on any ground while a tap's boost lasts.
    speedLines.emissionRate = 70.0f;
    // With 70 particles a second, this keeps about 25 alive at once.
    speedLines.startLifetime = 0.35f;
    speedLines.startSpeed = {2.5f, 3.5f};
    speedLines.startSize = {0.1f, 0.16f};
    speedLines.startColor = {0.3f, 0.72f, 1.0f, 1.0f};
    speedLines.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    speedLines.gravity = glm::vec3(0.0f);
    speedLines.shapeRadius = look.height * 0.35f;
    speedLines.coneAngle = 6.0f;
    speedLines.SetPresentationOnly(true);  // looping: the droplet plays and stops it

    GameObject& bonus = scene.CreateObject("SpeedBonusIcon", &root.transform);
    Material bolt = Lit({1.0f, 0.85f, 0.2f, 1.0f}, 0.6f);
    bolt.emission = 0.4f;
    // The mesh already holds its height above the droplet, so the object itself stays at the
    // root's origin.
    AddRenderer(bonus, shared.speedIcon, {bolt}, false);
    bonus.SetActive(false);

    GameObject& splash = scene.CreateObject("SpawnSplash", &root.transform);
    splash.transform.localPosition = {0.0f, 0.05f, 0.0f};

    Animator& animator = root.AddComponent<Animator>();
    animator.motion = DropletMotion(bodyPose.transform);
    animator.posedTransform = &bodyPose.transform;
    animator.SetPresentationOnly(true);  // poses the body only; the collider is the root's
    return root;
}

GameObject& MakeSplashTemplate(Scene& scene, const std::string& name, const glm::vec4& color) {
    GameObject& root = scene.CreateObject(name);
    ParticleSystem& drops = root.AddComponent<ParticleSystem>();
    drops.isLooping = false;
    drops.duration = 0.05f;
    // No steady flow: all the drops come from the one burst.
    drops.emissionRate = 0.0f;
    drops.burstCount = 26;
    drops.startLifetime = 0.7f;
    drops.startSpeed = {2.5f, 4.5f};
    drops.startSize = {0.1f, 0.2f};
    drops.startColor = color;
    // The same colour with no opacity, so the drops fade out without changing hue.
    drops.endColor = {color.r, color.g, color.b, 0.0f};
    drops.endSizeFactor = 0.5f;
    drops.coneAngle = 38.0f;
    drops.shapeRadius = 0.25f;
    // Only the root's system sends the splash back. Its drops can last 0.75 s in all against 0.55
    // s for the foam, so the foam is gone by then; keep it the shorter of the two when tuning.
    drops.stopAction = ParticleSystem::StopAction::ReturnToPool;
    GameObject& foam = scene.CreateObject("Foam", &root.transform);
    ParticleSystem& puffs = foam.AddComponent<ParticleSystem>();
    puffs.isLooping = false;
    puffs.duration = 0.05f;
    puffs.emissionRate = 0.0f;
    puffs.burstCount = 8;
    puffs.startLifetime = 0.5f;
    puffs.startSpeed = {0.3f, 0.8f};
    puffs.startSize = {0.3f, 0.45f};
    puffs.startColor = {1.0f, 1.0f, 1.0f, 0.85f};
    puffs.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    // The foam swells while it fades and has no gravity, so it spreads over the water as the drops
    // fly up and shrink.
    puffs.endSizeFactor = 1.8f;
    puffs.gravity = glm::vec3(0.0f);
    puffs.coneAngle = 80.0f;
    return root;
}

}  // namespace SceneKit
