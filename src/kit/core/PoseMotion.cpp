// Motion sampling. Keys for bones or morphs the model lacks are dropped at binding time; a
// segment's easing comes from the curves stored on its later key.
#include "core/PoseMotion.h"

#include <algorithm>
#include <map>

#include "core/Skeleton.h"

namespace kit::core {

// Binds motion keys to a model's bone and morph indexes, then samples them at a given frame. The
// constructor groups the keys into tracks and sorts them by frame; the Sample methods find their
// place by binary search and depend on that order. Bone tracks ease between two keys through
// EvaluateCurve and Slerp, morph weights blend linearly, and IK switches hold their last value.
// Sampling writes into the caller's pose and weights, which must be sized for the same model, and
// leaves entries without keys as they were.
float EvaluateCurve(const VmdCurve& curve, float x) {
    if (curve.x1 == curve.y1 && curve.x2 == curve.y2) return x; // a straight line
    const float x1 = curve.x1 / 127.0f, y1 = curve.y1 / 127.0f;
    const float x2 = curve.x2 / 127.0f, y2 = curve.y2 / 127.0f;
    // One coordinate of a cubic Bezier whose end points are fixed at 0 and 1, so the first term
    // drops out and the last has factor 1.
    auto bezier = [](float p1, float p2, float t) {
        const float s = 1 - t;
        return 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t;
    };
    // x(t) rises monotonically for control points inside the unit square, so bisection finds t.
    float lo = 0, hi = 1, t = x;
    // The wanted t stays between lo and hi. Starting at t = x suits nearly straight curves, and
    // the 24 steps bound the work when the 1e-6 tolerance is not met sooner.
    for (int i = 0; i < 24; ++i) {
        const float at = bezier(x1, x2, t);
        if (std::fabs(at - x) < 1e-6f) break;
        if (at < x) {
            lo = t;
        } else {
            hi = t;
        }
        t = 0.5f * (lo + hi);
    }
    return bezier(y1, y2, t);
}

PoseMotion::PoseMotion(const VmdMotion& motion, const Skeleton& skeleton,
                       const std::vector<std::string>& morphNames) {
    lastFrame_ = static_cast<float>(motion.LastFrame());
    std::map<std::string, int> boneByName, morphByName;
    // Walking backwards lets the lowest index win when names repeat: with the same name on bones 3
    // and 7, 7 is stored first and 3 overwrites it. Morph names below work the same way.
    for (size_t i = skeleton.BoneCount(); i-- > 0;)
        boneByName[skeleton.Bone(static_cast<int>(i)).name] = static_cast<int>(i);
    for (size_t i = morphNames.size(); i-- > 0;)
        morphByName[morphNames[i]] = static_cast<int>(i);
    auto find = [](const std::map<std::string, int>& names, const std::string& name) {
        const auto found = names.find(name);
        return found == names.end() ? -1 : found->second;
    };
    // Maps a bone index to its place in bones_, so keys of one bone scattered through the motion
    // end up in one track. A track is only created together with its first key, so none is empty
    // and SampleTrack may call front() and back().
    std::map<int, size_t> boneTrack;
    for (const VmdBoneKey& key : motion.boneKeys) {
        const int bone = find(boneByName, key.bone);
        if (bone < 0) continue;
        auto [it, added] = boneTrack.emplace(bone, bones_.size());
        if (added) bones_.push_back({bone, {}});
        const auto& p = key.position;
        const auto& r = key.rotation;
        bones_[it->second].keys.push_back({static_cast<float>(key.frame),
                                           {p[0], p[1], p[2]},
                                           Normalized(Quat{r[0], r[1], r[2], r[3]}),
                                           key.curves});
    }
    std::map<int, size_t> morphTrack;
    for (const VmdMorphKey& key : motion.morphKeys) {
        const int morph = find(morphByName, key.morph);
        if (morph < 0) continue;
        auto [it, added] = morphTrack.emplace(morph, morphs_.size());
        if (added) morphs_.push_back({morph, {}});
        morphs_[it->second].keys.push_back({static_cast<float>(key.frame), key.weight});
    }
    for (const VmdPropertyKey& key : motion.propertyKeys) {
        IkKey ik{static_cast<float>(key.frame), {}};
        for (const VmdIkSwitch& s : key.ik) {
            const int bone = find(boneByName, s.bone);
            if (bone >= 0) ik.switches.emplace_back(bone, s.enabled);
        }
        // Kept even when none of its bones matched: SampleIk reads just the latest key, and an
        // empty one changes nothing in the pose.
        ik_.push_back(std::move(ik));
    }
    // Stable sorting keeps keys of the same frame in the motion's order; upper_bound then steps
    // past all of them, so from that frame on the last one counts.
    auto byFrame = [](const auto& a, const auto& b) { return a.frame < b.frame; };
    for (BoneTrack& track : bones_)
        std::stable_sort(track.keys.begin(), track.keys.end(), byFrame);
    for (MorphTrack& track : morphs_)
        std::stable_sort(track.keys.begin(), track.keys.end(), byFrame);
    std::stable_sort(ik_.begin(), ik_.end(), byFrame);
}

void PoseMotion::SampleTrack(const BoneTrack& track, float frame, Vec3& position, Quat& rotation) {
    const auto& keys = track.keys;
    const auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                       [](float f, const BoneKey& key) { return f < key.frame; });
    // Before the first key or from the last key on, the nearest key holds; there is no
    // extrapolation.
    if (next == keys.begin() || next == keys.end()) {
        const BoneKey& key = next == keys.begin() ? keys.front() : keys.back();
        position = key.position;
        rotation = key.rotation;
        return;
    }
    const BoneKey& a = *(next - 1);
    const BoneKey& b = *next;
    // Here a.frame <= frame < b.frame, so the divisor is above zero and s stays below 1. Keys at
    // 10 and 30 sampled at 15 give s = 0.25.
    const float s = (frame - a.frame) / (b.frame - a.frame);
    // Curves 0 to 2 ease x, y and z, and curve 3 the rotation, so each can progress at its own
    // pace within the segment.
    const float tx = EvaluateCurve(b.curves[0], s), ty = EvaluateCurve(b.curves[1], s);
    const float tz = EvaluateCurve(b.curves[2], s), tr = EvaluateCurve(b.curves[3], s);
    position = {a.position.x + (b.position.x - a.position.x) * tx,
                a.position.y + (b.position.y - a.position.y) * ty,
                a.position.z + (b.position.z - a.position.z) * tz};
    rotation = Slerp(a.rotation, b.rotation, tr);
}

void PoseMotion::SampleBones(float frame, SkeletonPose& pose) const {
    for (const BoneTrack& track : bones_) {
        SampleTrack(track, frame, pose.animTranslation[track.bone], pose.animRotation[track.bone]);
    }
}

void PoseMotion::SampleMorphs(float frame, std::vector<float>& weights) const {
    for (const MorphTrack& track : morphs_) {
        const auto& keys = track.keys;
        const auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                           [](float f, const MorphKey& key) { return f < key.frame; });
        float weight;
        if (next == keys.begin() || next == keys.end()) {
            weight = (next == keys.begin() ? keys.front() : keys.back()).weight;
        } else {
            const MorphKey& a = *(next - 1);
            const float s = (frame - a.frame) / (next->frame - a.frame);
            // Morph keys carry no curve, so the blend is linear: 0.2 at frame 10 and 0.6 at frame
            // 20 give 0.4 at frame 15.
            weight = a.weight + (next->weight - a.weight) * s;
        }
        weights[track.morph] = weight;
    }
}

void PoseMotion::SampleIk(float frame, SkeletonPose& pose) const {
    const auto next = std::upper_bound(ik_.begin(), ik_.end(), frame,
                                       [](float f, const IkKey& key) { return f < key.frame; });
    // Before the first property key, or with none at all, the pose keeps the switches it came
    // with.
    if (next == ik_.begin()) return;
    for (const auto& [bone, enabled] : (next - 1)->switches)
        pose.ikEnabled[bone] = enabled ? 1 : 0;
}

} // namespace kit::core
