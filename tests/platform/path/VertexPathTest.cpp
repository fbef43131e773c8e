/*
 * Checks that a path sampled through control points answers queries by distance (point, direction,
 * rotation, pose, nearest distance) and that a component keeps such a path in step with its
 * object. The first group builds paths straight from points and compares the answers with
 * hand-worked values, with glm, or with each other, some within a tolerance and some exactly. The
 * second group goes through a scene: points and pose are set, starts are run, and then changes
 * must reach listeners, at once for new points and at the next update for a move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/path/PathCreator.h"
#include "platform/path/VertexPath.h"

namespace {

// Each component gets the tolerance on its own, so the vectors may lie up to sqrt(3) times it
// apart. A failure is reported at the lines in here, not at the caller's, which is why looping
// tests add a trace.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A bend in three dimensions, the kind a droplet runs down.
const std::vector<glm::vec3> kBend = {glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(2.0f, 2.5f, 1.0f),
                                      glm::vec3(4.0f, 1.5f, 0.0f), glm::vec3(5.0f, 1.0f, -2.0f)};

TEST(VertexPath, StraightPathsHaveTheirLength) {
    struct Case {
        std::vector<glm::vec3> points;
        float length;
    };
    // The second case has legs of 2 and 4 on one line: the length is 6, and half of it, 3, must
    // land at z = 4, one unit into the longer leg. Halving by point index instead of by distance
    // would give z = 3.
    const Case cases[] = {
        {{glm::vec3(0.0f), glm::vec3(3.0f, 4.0f, 0.0f)}, 5.0f},
        {{glm::vec3(1.0f, 1.0f, 1.0f), glm::vec3(1.0f, 1.0f, 3.0f), glm::vec3(1.0f, 1.0f, 7.0f)},
         6.0f},
    };
    for (const Case& c : cases) {
        const VertexPath path(c.points);
        EXPECT_NEAR(path.GetLength(), c.length, 1e-4f);
        // The mean of the two ends is the halfway point only because these cases are straight.
        ExpectNear(path.GetPointAtDistance(c.length * 0.5f, EndOfPathInstruction::Stop),
                   (c.points.front() + c.points.back()) * 0.5f);
    }
}

TEST(VertexPath, DistancesBeyondTheEndsFollowTheEndInstruction) {
    const VertexPath path({glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f)});
    struct Case {
        float distance;
        EndOfPathInstruction end;
        float x;
    };
    // On a path of length 10, Loop repeats every 10, so -2 becomes 8. Reverse runs there and back
    // every 20: 13 is 3 back from the end, giving 7, and 27 is 7 into the second round, giving 7
    // too.
    const Case cases[] = {
        {13.0f, EndOfPathInstruction::Stop, 10.0f},   {-2.0f, EndOfPathInstruction::Stop, 0.0f},
        {10.0f, EndOfPathInstruction::Stop, 10.0f},   {13.0f, EndOfPathInstruction::Loop, 3.0f},
        {-2.0f, EndOfPathInstruction::Loop, 8.0f},    {13.0f, EndOfPathInstruction::Reverse, 7.0f},
        {27.0f, EndOfPathInstruction::Reverse, 7.0f}, {-3.0f, EndOfPathInstruction::Reverse, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(path.GetPointAtDistance(c.distance, c.end).x, c.x, 1e-4f);
    }
}

TEST(VertexPath, StopClampsExactlyOnTheLastControlPoint) {
    const VertexPath path(kBend);
    // Compared without a tolerance: the ends must be the control points themselves, not an
    // interpolation that comes close.
    EXPECT_EQ(path.GetPointAtDistance(path.GetLength(), EndOfPathInstruction::Stop), kBend.back());
    EXPECT_EQ(path.GetPointAtDistance(path.GetLength() + 1.0f, EndOfPathInstruction::Stop),
              kBend.back());
    EXPECT_EQ(path.GetPointAtDistance(0.0f, EndOfPathInstruction::Stop), kBend.front());
}

TEST(VertexPath, TheCurvePassesThroughEveryControlPointAtIncreasingDistances) {
    const VertexPath path(kBend);
    // Starts below zero so that the first control point, at distance 0, still passes the strict
    // comparison.
    float previous = -1.0f;
    for (const glm::vec3& control : kBend) {
        const float along = path.GetClosestDistanceAlongPath(control);
        EXPECT_GT(along, previous);
        previous = along;
        ExpectNear(path.GetPointAtDistance(along, EndOfPathInstruction::Stop), control, 1e-3f);
    }
    // Longer than the straight legs joining the points, but not wildly.
    float legs = 0.0f;
    for (std::size_t i = 1; i < kBend.size(); ++i) {
        legs += glm::length(kBend[i] - kBend[i - 1]);
    }
    // The legs add up to about 7.03, so the length has to fall between that and about 7.74.
    EXPECT_GE(path.GetLength(), legs);
    EXPECT_LT(path.GetLength(), legs * 1.1f);
}

TEST(VertexPath, RotationLooksAlongTheTangentWithYUp) {
    struct Case {
        glm::vec3 to;
    };
    const Case cases[] = {{glm::vec3(5.0f, 0.0f, 0.0f)},
                          {glm::vec3(0.0f, 0.0f, -5.0f)},
                          {glm::vec3(3.0f, -3.0f, 3.0f)},
                          {glm::vec3(0.0f, 5.0f, 0.0f)}};
    // Distance 1 lies inside every one of these paths, the shortest being 5 long, so no end
    // instruction comes into play.
    for (const Case& c : cases) {
        // Folds the target into one number that tells the cases apart: 500, -5, 273 and 50.
        SCOPED_TRACE(c.to.x * 100.0f + c.to.y * 10.0f + c.to.z);
        const VertexPath path({glm::vec3(0.0f), c.to});
        const glm::vec3 direction = glm::normalize(c.to);
        const glm::quat rotation = path.GetRotationAtDistance(1.0f);
        ExpectNear(path.GetDirectionAtDistance(1.0f), direction);
        // Local +Z is the forward axis, so turning it must give the tangent.
        ExpectNear(rotation * glm::vec3(0.0f, 0.0f, 1.0f), direction);
        const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(glm::dot(up, direction), 0.0f, 1e-4f);
        // Straight up has no upright side to compare with, so only the perpendicular check above
        // applies to it. The sloping case has a direction y of about -0.58 and goes through both
        // checks.
        if (std::abs(direction.y) < 0.99f) {
            EXPECT_GT(up.y, 0.0f);  // upright, not rolled over
            EXPECT_NEAR((rotation * glm::vec3(1.0f, 0.0f, 0.0f)).y, 0.0f, 1e-4f);  // no roll
        }
    }
}

// The rotation along a path is glm's look rotation of the direction there, bit for bit: along
// curves, and along straight legs in every axis direction, with signed zeros, near and at the
// vertical (where +Z or -Z stands in for up), and where opposite tangents cancel out.
TEST(VertexPath, RotationIsGlmsLookRotationOfTheDirectionBitForBit) {
    // Expects a direction of unit length. Near the vertical, +Y is almost parallel to it and their
    // cross product gives no usable right axis, so up switches to -Z when climbing and +Z when
    // falling.
    auto glmRotation = [](const glm::vec3& direction) {
        glm::vec3 up(0.0f, 1.0f, 0.0f);
        if (std::abs(direction.y) > 0.9999f) {
            up = glm::vec3(0.0f, 0.0f, direction.y > 0.0f ? -1.0f : 1.0f);
        }
        return glm::normalize(glm::quatLookAtLH(direction, up));
    };
    // Comparing bytes tells 0 from -0, which == on floats would treat as equal.
    auto same = [](const glm::quat& a, const glm::quat& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    std::vector<VertexPath> paths = {
        VertexPath(kBend), VertexPath(kBend, true, 5),
        // Doubling back on itself: the tangents cancel at the turn.
        VertexPath({glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 4.0f), glm::vec3(0.0f, 0.0f, 0.5f)},
                   false, 1)};
    // Together with the y values these make 244 paths from the origin, 252 combinations less the 8
    // in which every part is a zero of either sign. The large y values fall on both sides of the
    // 0.9999 limit: y = 100 with x = 1 and z = 0 gives 0.99995, with x = -3 only 0.99955.
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-3f, -3.0f};
    for (const float x : values) {
        for (const float y : {0.0f, -0.0f, 1.0f, -1.0f, 100.0f, -250.0f, 1e-3f}) {
            for (const float z : values) {
                // Minus zero equals zero here, so combinations made only of signed zeros, which
                // have no direction, are left out.
                if (x != 0.0f || y != 0.0f || z != 0.0f) {
                    paths.emplace_back(std::vector<glm::vec3>{glm::vec3(0.0f), glm::vec3(x, y, z)});
                }
            }
        }
    }
    for (const VertexPath& path : paths) {
        // Takes at most about 38 samples on a path. The added 1e-3 keeps d moving however short
        // the path is; one 0.001 long is sampled at 0 alone.
        for (float d = 0.0f; d <= path.GetLength(); d += path.GetLength() / 37.0f + 1e-3f) {
            const glm::vec3 direction = path.GetDirectionAtDistance(d, EndOfPathInstruction::Stop);
            const glm::quat expected = glmRotation(direction);
            const glm::quat rotation = path.GetRotationAtDistance(d, EndOfPathInstruction::Stop);
            // Stops at the first mismatch, as a single difference could otherwise repeat over
            // thousands of samples.
            ASSERT_TRUE(same(rotation, expected))
                << "direction " << direction.x << " " << direction.y << " " << direction.z;
        }
    }
}

TEST(VertexPath, DirectionOnACurveFollowsTheSampledPoints) {
    const VertexPath path(kBend);
    // The margin of 0.2 at both ends leaves room for the samples 0.05 ahead and behind, so neither
    // is clamped and the chord between them stays centred on d.
    for (float d = 0.2f; d < path.GetLength() - 0.2f; d += 0.37f) {
        const glm::vec3 ahead = path.GetPointAtDistance(d + 0.05f, EndOfPathInstruction::Stop);
        const glm::vec3 behind = path.GetPointAtDistance(d - 0.05f, EndOfPathInstruction::Stop);
        // A dot product of 0.995 allows about 5.7 degrees between the direction and the chord.
        EXPECT_GT(glm::dot(path.GetDirectionAtDistance(d), glm::normalize(ahead - behind)), 0.995f)
            << d;
    }
}

// The pose found in one lookup through a cursor is, bit for bit, the point and the rotation
// asked for apart, whatever the cursor last saw: runs forward in small and large steps, jumps
// back, every end instruction, a path with repeated points (segments of no length).
TEST(VertexPath, APoseThroughACursorIsThePointAndRotationAskedApart) {
    std::vector<glm::vec3> repeated = kBend;
    // Doubles the third control point, so that two neighbouring points coincide and the segment
    // between them has no length.
    repeated.insert(repeated.begin() + 2, repeated[2]);
    const VertexPath paths[] = {VertexPath(kBend), VertexPath(kBend, true, 5),
                                VertexPath(repeated, false, 1)};
    const float steps[] = {0.01f, 0.3f, 2.5f, -0.7f};
    for (const VertexPath& path : paths) {
        for (const EndOfPathInstruction end :
             {EndOfPathInstruction::Stop, EndOfPathInstruction::Loop,
              EndOfPathInstruction::Reverse}) {
            for (const float step : steps) {
                // One cursor serves a whole run, so each lookup starts from what the previous one
                // left behind; a new one is made for each path, end instruction and step.
                VertexPath::Cursor cursor;
                // Runs from before the start to beyond two and a half lengths, so Loop and Reverse
                // wrap several times within one run.
                for (float d = -1.0f; d < path.GetLength() * 2.5f + 1.0f; d += std::abs(step)) {
                    // A negative step walks the same range backwards, from 1 past two and a half
                    // lengths down to about -1.
                    const float distance = step < 0.0f ? path.GetLength() * 2.5f - d : d;
                    // Set anew each time, so an output the call failed to write could not pass
                    // with the last round's answer.
                    glm::vec3 point(0.0f);
                    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
                    path.GetPoseAtDistance(distance, end, cursor, point, rotation);
                    ASSERT_EQ(point, path.GetPointAtDistance(distance, end)) << distance;
                    ASSERT_EQ(rotation, path.GetRotationAtDistance(distance, end)) << distance;
                }
            }
        }
    }
}

TEST(VertexPath, ClosestDistanceAlongThePath) {
    const VertexPath straight({glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f)});
    struct Case {
        glm::vec3 point;
        float distance;
    };
    // The first two points project onto the line at their own x; the last two lie beyond the ends
    // and are held to 0 and 10.
    const Case cases[] = {{glm::vec3(2.0f, 5.0f, 0.0f), 2.0f},
                          {glm::vec3(7.5f, -1.0f, 3.0f), 7.5f},
                          {glm::vec3(-4.0f, 0.0f, 0.0f), 0.0f},
                          {glm::vec3(14.0f, 2.0f, 0.0f), 10.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(straight.GetClosestDistanceAlongPath(c.point), c.distance, 1e-4f);
    }
    // A point just off a curve maps back to where it left it.
    const VertexPath bend(kBend);
    for (float d = 0.5f; d < bend.GetLength(); d += 0.9f) {
        const glm::vec3 off =
            bend.GetPointAtDistance(d, EndOfPathInstruction::Stop) + glm::vec3(0.0f, 0.05f, 0.0f);
        // Lifting a point straight up is not square to a sloping curve, so the nearest spot slides
        // along it. On a straight slope it slides by 0.05 times the sine of the slope, which the
        // tolerance covers.
        EXPECT_NEAR(bend.GetClosestDistanceAlongPath(off), d, 0.05f);
    }
}

TEST(VertexPath, PathsWithoutLengthAnswerWithTheirOnlyPoint) {
    struct Case {
        std::vector<glm::vec3> points;
        glm::vec3 answer;
    };
    // No points, one point, and two points in the same place: three ways to have no length.
    const Case cases[] = {
        {{}, glm::vec3(0.0f)},
        {{glm::vec3(1.0f, 2.0f, 3.0f)}, glm::vec3(1.0f, 2.0f, 3.0f)},
        {{glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(1.0f, 2.0f, 3.0f)}, glm::vec3(1.0f, 2.0f, 3.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        const VertexPath path(c.points);
        EXPECT_EQ(path.GetLength(), 0.0f);
        for (EndOfPathInstruction end : {EndOfPathInstruction::Loop, EndOfPathInstruction::Reverse,
                                         EndOfPathInstruction::Stop}) {
            // Wrapping 2.5 or -1 by a length of zero has no answer, and a NaN from it would fail
            // the exact comparisons below.
            for (float d : {0.0f, 2.5f, -1.0f}) {
                EXPECT_EQ(path.GetPointAtDistance(d, end), c.answer);
                // With no tangent to follow, the direction falls back to +Z, the forward axis.
                EXPECT_EQ(path.GetDirectionAtDistance(d, end), glm::vec3(0.0f, 0.0f, 1.0f));
            }
        }
        EXPECT_EQ(path.GetClosestDistanceAlongPath(glm::vec3(9.0f)), 0.0f);
    }
}

TEST(VertexPath, AClosedPathJoinsItsEnds) {
    const VertexPath loop({glm::vec3(0.0f), glm::vec3(4.0f, 0.0f, 0.0f),
                           glm::vec3(4.0f, 0.0f, 4.0f), glm::vec3(0.0f, 0.0f, 4.0f)},
                          true);
    // The square's four sides of 4 make 16, the closing one included; left open, its legs would
    // make only 12.
    EXPECT_GT(loop.GetLength(), 16.0f);
    EXPECT_EQ(loop.GetPoints().front(), loop.GetPoints().back());
    // No end instruction is given, so this also pins the default: it has to wrap as Loop does,
    // since Reverse would land 0.5 before the end.
    ExpectNear(loop.GetPointAtDistance(loop.GetLength() + 0.5f), loop.GetPointAtDistance(0.5f));
}

// Gives each test its own scene, and clears the shared clock before and after so that no test sees
// time left by another.
class PathCreatorTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    // Position and points are in place before the batch ends and the starts run, so the returned
    // creator already has its path built from them.
    PathCreator& MakePath(const glm::vec3& position, std::vector<glm::vec3> points) {
        scene.BeginBatch();
        GameObject& object = scene.CreateObject("path");
        object.transform.localPosition = position;
        PathCreator& creator = object.AddComponent<PathCreator>();
        creator.controlPoints = std::move(points);
        scene.EndBatch();
        scene.RunStarts();
        return creator;
    }

    Scene scene;
};

TEST_F(PathCreatorTest, BuildsInWorldSpaceFromItsTransform) {
    PathCreator& creator = MakePath(glm::vec3(10.0f, 0.0f, 0.0f),
                                    {glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 1.0f, 4.0f)});
    EXPECT_NEAR(creator.GetPath().GetLength(), 4.0f, 1e-4f);
    // The points are local: (0, 1, 0) moved by the object's 10 in x. The length above stays 4, as
    // a shift does not stretch the path.
    ExpectNear(creator.GetPath().GetPointAtDistance(0.0f), glm::vec3(10.0f, 1.0f, 0.0f));
}

TEST_F(PathCreatorTest, ChangingThePointsOrMovingTheObjectRaisesTheNotification) {
    PathCreator& creator =
        MakePath(glm::vec3(0.0f), {glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, 0.0f)});
    int notifications = 0;
    float lengthSeen = 0.0f;
    // Subscribed after MakePath, so the first build is not counted.
    const Subscription subscription = creator.pathUpdated.Subscribe([&] {
        ++notifications;
        lengthSeen = creator.GetPath().GetLength();
    });

    creator.SetControlPoints({glm::vec3(0.0f), glm::vec3(6.0f, 0.0f, 0.0f)});
    // No update has run since the points were set: the notification comes from within
    // SetControlPoints itself.
    EXPECT_EQ(notifications, 1);
    EXPECT_NEAR(lengthSeen, 6.0f, 1e-4f);  // listeners see the new path

    scene.RunUpdates();  // nothing moved
    EXPECT_EQ(notifications, 1);

    // Writing the position raises nothing by itself; the update that follows notices the move.
    creator.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, 5.0f);
    scene.RunUpdates();
    EXPECT_EQ(notifications, 2);
    ExpectNear(creator.GetPath().GetPointAtDistance(0.0f), glm::vec3(0.0f, 0.0f, 5.0f));
}

// What a frame's check sees of the object's chain: a parent that moves rebuilds the path, a move
// undone before the frame's check does not, nor does asking for the matrix in between.
TEST_F(PathCreatorTest, AMoveUpTheChainRebuildsThePathAndAMoveUndoneDoesNot) {
    scene.BeginBatch();
    GameObject& holder = scene.CreateObject("holder");
    GameObject& object = scene.CreateObject("path", &holder.transform);
    PathCreator& creator = object.AddComponent<PathCreator>();
    creator.controlPoints = {glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, 0.0f)};
    scene.EndBatch();
    scene.RunStarts();
    int notifications = 0;
    const Subscription subscription = creator.pathUpdated.Subscribe([&] { ++notifications; });
    struct Case {
        const char* what;
        std::function<void()> change;
        // The running total after this case, not the number it adds.
        int notifications;
    };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"the parent moves", [&] { holder.transform.localPosition.y = 3.0f; }, 1},
        {"nothing again", [] {}, 1},
        {"moved and back, its matrix made between",
         [&] {
             // The matrix is asked for while the object is displaced. By the time of the update
             // the pose is back where the path was built, so the total stays at 1.
             object.transform.localPosition.x = 1.0f;
             object.transform.LocalToWorld();
             object.transform.localPosition.x = 0.0f;
         },
         1},
        {"the parent turns", [&] { holder.transform.localRotation = glm::quat(0, 0, 1, 0); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        scene.RunUpdates();
        EXPECT_EQ(notifications, c.notifications);
    }
    // Both changes to the parent show here: it was raised by 3, and its half turn about Y sends
    // local +X to -X, so distance 1 lies at x = -1.
    ExpectNear(creator.GetPath().GetPointAtDistance(0.0f), glm::vec3(0.0f, 3.0f, 0.0f));
    ExpectNear(creator.GetPath().GetPointAtDistance(1.0f), glm::vec3(-1.0f, 3.0f, 0.0f));
}

}  // namespace
