// CCD with per-link limits. A hinge link (turning about x only) is solved in its own plane, and a
// straight hinge is bent a little toward its allowed side first: with the leg straight the
// effector and the target lie on one line through the knee, and CCD alone would never bend it.
#include "core/IkSolver.h"

#include <algorithm>

namespace kit::core {
namespace {

constexpr float kDoneDistance = 1e-4f;
constexpr float kPreBend = 0.05f; // radians

float ClampAngle(float angle, float lower, float upper) {
    return std::clamp(angle, std::min(lower, upper), std::max(lower, upper));
}

Vec3 ClampEuler(Vec3 angles, Vec3 lower, Vec3 upper) {
    return {ClampAngle(angles.x, lower.x, upper.x), ClampAngle(angles.y, lower.y, upper.y),
            ClampAngle(angles.z, lower.z, upper.z)};
}

} // namespace

void IkSolver::Solve(const Skeleton& skeleton, const SkeletonIk& ik, Vec3 target, SkeletonPose& pose) {
    for (const SkeletonIkLink& link : ik.links) {
        // Every solve starts from this frame's animated pose, never from the last frame's answer:
        // a pose must depend on its motion time alone, or a looping motion would drift.
        skeleton.UpdateLocal(link.bone, pose);
        pose.ikSolved[link.bone] = 1;
        if (!link.hinge) continue;
        Vec3 angles = QuatToEulerXyz(pose.localRotation[link.bone]);
        if (std::fabs(angles.x) < kPreBend) {
            const float side = link.upper.x <= 0 ? -kPreBend : kPreBend;
            angles.x = ClampAngle(side, link.lower.x, link.upper.x);
            pose.localRotation[link.bone] = AxisAngle({1, 0, 0}, angles.x);
        }
    }
    Refresh(skeleton, ik, pose);
    for (int loop = 0; loop < ik.loops; ++loop) {
        bool turned = false;
        for (size_t i = 0; i < ik.links.size(); ++i) {
            turned = TurnLink(skeleton, ik, static_cast<int>(i), target, pose) || turned;
        }
        if (!turned || Length(pose.worldPosition[ik.target] - target) < kDoneDistance) break;
    }
}

bool IkSolver::TurnLink(const Skeleton& skeleton, const SkeletonIk& ik, int linkIndex, Vec3 target,
                        SkeletonPose& pose) {
    const SkeletonIkLink& link = ik.links[linkIndex];
    const int bone = link.bone;
    const Quat inverse = Conjugate(pose.worldRotation[bone]);
    const Vec3 origin = pose.worldPosition[bone];
    const Vec3 toEffector = Normalized(Rotate(inverse, pose.worldPosition[ik.target] - origin));
    const Vec3 toTarget = Normalized(Rotate(inverse, target - origin));
    if (Length(toEffector) == 0 || Length(toTarget) == 0) return false;
    const Quat before = pose.localRotation[bone];
    Quat after;
    if (link.hinge && linkIndex + 1 < static_cast<int>(ik.links.size())) {
        // A knee sets how far the foot is from the hip; the hip then aims it.
        const Vec3 upper = pose.worldPosition[ik.links[linkIndex + 1].bone];
        after = BendHinge(link, before, Rotate(inverse, upper - origin),
                          Rotate(inverse, pose.worldPosition[ik.target] - origin), Length(target - upper));
    } else if (link.hinge) {
        after = TurnHinge(link, before, toEffector, toTarget);
    } else {
        after = TurnFree(ik, linkIndex, before, toEffector, toTarget);
    }
    const float change =
        std::fabs(before.x * after.x + before.y * after.y + before.z * after.z + before.w * after.w);
    if (change > 1 - 1e-9f) return false;
    pose.localRotation[bone] = after;
    Refresh(skeleton, ik, pose);
    return true;
}

Quat IkSolver::TurnHinge(const SkeletonIkLink& link, Quat local, Vec3 toEffector, Vec3 toTarget) {
    // Both directions are in the link's own frame, so a turn about its x axis works in the y-z plane.
    const float effectorAngle = std::atan2(toEffector.z, toEffector.y);
    const float targetAngle = std::atan2(toTarget.z, toTarget.y);
    const float current = QuatToEulerXyz(local).x;
    float delta = targetAngle - effectorAngle;
    if (delta > 3.14159265f) delta -= 6.2831853f;
    if (delta < -3.14159265f) delta += 6.2831853f;
    return AxisAngle({1, 0, 0}, ClampAngle(current + delta, link.lower.x, link.upper.x));
}

// With `toUpper` (the next link up) and `toEffector` in the hinge's frame, turns the hinge about x
// so the effector ends `reach` from the upper link; of the two bends that do it, the one inside
// the limits wins, so a knee never flips forwards.
Quat IkSolver::BendHinge(const SkeletonIkLink& link, Quat local, Vec3 toUpper, Vec3 toEffector, float reach) {
    const float upperPlane = std::hypot(toUpper.y, toUpper.z);
    const float effectorPlane = std::hypot(toEffector.y, toEffector.z);
    if (upperPlane < 1e-6f || effectorPlane < 1e-6f) return local;
    const float wantedDot = 0.5f * (Dot(toUpper, toUpper) + Dot(toEffector, toEffector) - reach * reach);
    const float cosine =
        std::clamp((wantedDot - toUpper.x * toEffector.x) / (upperPlane * effectorPlane), -1.0f, 1.0f);
    const float between = std::atan2(toEffector.z, toEffector.y) - std::atan2(toUpper.z, toUpper.y);
    const float current = QuatToEulerXyz(local).x;
    const float spread = std::acos(cosine);
    float best = current, bestMiss = 1e9f;
    for (float sign : {1.0f, -1.0f}) {
        float delta = sign * spread - between;
        delta = std::remainder(delta, 6.2831853f);
        const float wanted = current + delta;
        const float clamped = ClampAngle(wanted, link.lower.x, link.upper.x);
        const float miss = std::fabs(clamped - wanted);
        if (miss < bestMiss) {
            best = clamped;
            bestMiss = miss;
        }
    }
    return AxisAngle({1, 0, 0}, best);
}

Quat IkSolver::TurnFree(const SkeletonIk& ik, int linkIndex, Quat local, Vec3 toEffector, Vec3 toTarget) {
    float angle = std::acos(std::clamp(Dot(toEffector, toTarget), -1.0f, 1.0f));
    if (ik.limitAngle > 0) angle = std::min(angle, ik.limitAngle * static_cast<float>(linkIndex + 1));
    const Vec3 axis = Normalized(Cross(toEffector, toTarget));
    if (Length(axis) == 0 || angle < 1e-6f) return local;
    Quat turned = Normalized(local * AxisAngle(axis, angle));
    const SkeletonIkLink& link = ik.links[linkIndex];
    if (link.limited) turned = EulerXyzToQuat(ClampEuler(QuatToEulerXyz(turned), link.lower, link.upper));
    return turned;
}

void IkSolver::Refresh(const Skeleton& skeleton, const SkeletonIk& ik, SkeletonPose& pose) {
    for (int bone : ik.chain)
        skeleton.UpdateWorld(bone, pose);
}

} // namespace kit::core
