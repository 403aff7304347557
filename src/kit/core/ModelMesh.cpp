// Building a mesh from a PMX model, finding its textures (case-insensitively, since the files were
// written on Windows) and its numbered motions beside it.
#include "core/ModelMesh.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>

#include "core/ImageTable.h"
#include "core/LoadReport.h"
#include "core/MeshReduction.h"
#include "core/PmxReader.h"
#include "core/TextureStore.h"
#include "core/VmdReader.h"

namespace kit::core {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The entry of `directory` named `name` ignoring ASCII case; empty when there is none.
fs::path FindEntry(const fs::path& directory, const std::string& name) {
    std::error_code error;
    if (fs::exists(directory / name, error)) return directory / name;
    const std::string wanted = Lower(name);
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        if (Lower(entry.path().filename().string()) == wanted) return entry.path();
    }
    return {};
}

// A texture path of the model ("tex\\Face.png") resolved beside it, part by part.
fs::path ResolveTexture(const fs::path& directory, const std::string& relative) {
    fs::path at = directory;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("\\/", start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (!part.empty() && part != ".") {
            at = FindEntry(at, part);
            if (at.empty()) return {};
        }
        start = end + 1;
    }
    return at;
}

// Where a texture that is not there was looked for, for saying so: "tex\\Face.png" beside the model
// is <directory>/tex/Face.png.
fs::path TexturePathAsWritten(const fs::path& directory, std::string relative) {
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return directory / relative;
}

// "toon01.bmp" .. "toon10.bmp" name MMD's shared ramps; -1 for any other name.
int SharedToonIndex(const std::string& path) {
    const std::string name = Lower(fs::path(path).filename().string());
    int number = 0;
    char tail[8] = {};
    if (std::sscanf(name.c_str(), "toon%2d.%4s", &number, tail) == 2 && number >= 1 && number <= 10)
        return number - 1;
    return -1;
}

ModelMaterial MakeMaterial(const PmxMaterial& m, uint32_t firstIndex) {
    ModelMaterial out;
    std::copy(m.diffuse.begin(), m.diffuse.end(), out.diffuse);
    std::copy(m.specular.begin(), m.specular.end(), out.specular);
    out.specularPower = m.specularPower;
    std::copy(m.ambient.begin(), m.ambient.end(), out.ambient);
    out.sphereMode = m.sphereMode == 1   ? SphereMode::Multiply
                     : m.sphereMode == 2 ? SphereMode::Add
                                         : SphereMode::None;
    out.doubleSided = (m.flags & kPmxDoubleSided) != 0;
    out.drawEdge = (m.flags & kPmxDrawEdge) != 0;
    std::copy(m.edgeColor.begin(), m.edgeColor.end(), out.edgeColor);
    out.edgeSize = m.edgeSize;
    out.firstIndex = firstIndex;
    return out;
}

} // namespace

Texture MakeSharedToonRamp(int index) {
    // Shades from MMD's usual set: grey, then warm and cool tints, each darker at the bottom.
    static constexpr uint8_t kShade[10][3] = {
        {205, 205, 205}, {240, 200, 190}, {190, 190, 200}, {235, 215, 190}, {215, 210, 230},
        {200, 215, 200}, {225, 200, 205}, {210, 210, 180}, {190, 205, 215}, {230, 225, 225}};
    const auto& shade = kShade[std::clamp(index, 0, 9)];
    Texture ramp;
    ramp.fixedPixels = true;
    ramp.w = 4;
    ramp.h = 32;
    ramp.hasAlpha = false;
    ramp.rgba.resize(static_cast<size_t>(ramp.w) * ramp.h * 4);
    for (int y = 0; y < ramp.h; ++y) {
        // Lit at the top; the shadow side starts a little past the middle, softly.
        const float t = std::clamp((y - 14.0f) / 6.0f, 0.0f, 1.0f);
        for (int x = 0; x < ramp.w; ++x) {
            uint8_t* px = &ramp.rgba[(static_cast<size_t>(y) * ramp.w + x) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint8_t>(255 + (shade[c] - 255) * t);
            px[3] = 255;
        }
    }
    return ramp;
}

ModelMesh::ModelMesh(const PmxModel& model, uint64_t id)
    : id_(id), skeleton_(model), morphs_(model), skinning_(model), indices_(model.indices) {
    // Materials never reach past the triangles, whoever filled in the model.
    size_t first = 0;
    for (const PmxMaterial& m : model.materials) {
        ModelMaterial material = MakeMaterial(m, static_cast<uint32_t>(first));
        const size_t count = std::min<size_t>(std::max(m.indexCount, 0), indices_.size() - first);
        material.indexCount = static_cast<uint32_t>(count);
        materials_.push_back(material);
        first += count;
    }
    Reduce(model);
    motions_.resize(kMotionSlots);
}

// A textured material keeps every triangle: its picture is pinned to their corners, and a face
// reduced as its shape allows lost its eyes.
void ModelMesh::Reduce(const PmxModel& model) {
    const std::vector<ModelVertex>& rest = skinning_.Rest();
    for (size_t i = 0; i < materials_.size(); ++i) {
        ModelMaterial& material = materials_[i];
        material.reducedFirst = static_cast<uint32_t>(reducedIndices_.size());
        const auto begin = indices_.begin() + material.firstIndex;
        const std::vector<uint32_t> whole(begin, begin + material.indexCount);
        const std::vector<uint32_t> kept =
            model.materials[i].texture >= 0 ? whole : ReducedTriangles(whole, rest);
        reducedIndices_.insert(reducedIndices_.end(), kept.begin(), kept.end());
        material.reducedCount = static_cast<uint32_t>(kept.size());
    }
}

std::unique_ptr<ModelMesh> ModelMesh::Load(const std::string& path, uint64_t id,
                                           const std::array<int, 10>& sharedToons, int expectedMotions) {
    PmxModel model;
    if (!ReadPmxFile(path, model)) return nullptr;
    auto mesh = std::make_unique<ModelMesh>(model, id);
    mesh->LoadTextures(model, fs::path(path).parent_path().string(), sharedToons);
    mesh->LoadMotions(path, expectedMotions);
    return mesh;
}

void ModelMesh::LoadTextures(const PmxModel& model, const std::string& directory,
                             const std::array<int, 10>& sharedToons) {
    const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
    std::map<int32_t, int> loaded; // texture index -> store id (or -1)
    auto texture = [&](int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= model.textures.size()) return -1;
        auto found = loaded.find(index);
        if (found != loaded.end()) return found->second;
        int id = -1;
        Texture pixels;
        const fs::path file = ResolveTexture(dir, model.textures[index]);
        if (!file.empty() && LoadFixedPicture(file.string(), true, pixels)) {
            id = Textures().Add(std::move(pixels));
            ownedTextures_.push_back(id);
        }
        loaded.emplace(index, id);
        return id;
    };
    // A named texture that did not load; the report says each file once.
    auto report = [&](int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= model.textures.size() || loaded[index] >= 0) return;
        const fs::path file = ResolveTexture(dir, model.textures[index]);
        ReportUnloadable((file.empty() ? TexturePathAsWritten(dir, model.textures[index]) : file).string(),
                         "a PNG, BMP or TGA picture", "the model is drawn without it");
    };
    for (size_t i = 0; i < materials_.size(); ++i) {
        const PmxMaterial& m = model.materials[i];
        ModelMaterial& out = materials_[i];
        out.texture = texture(m.texture);
        report(m.texture);
        out.sphereTexture = texture(m.sphereTexture);
        report(m.sphereTexture);
        if (m.sharedToon) {
            out.toonTexture = sharedToons[std::clamp(m.toon, 0, 9)];
        } else {
            out.toonTexture = texture(m.toon);
            if (out.toonTexture < 0 && m.toon >= 0) {
                const int shared = SharedToonIndex(model.textures[m.toon]);
                if (shared >= 0) out.toonTexture = sharedToons[shared];
            }
            // MMD's own toon names fall back to the built-in ramps without a word.
            if (out.toonTexture < 0) report(m.toon);
        }
    }
}

// Motion N is <model>NNNL.vmd (a looping motion) or else <model>NNN.vmd.
void ModelMesh::LoadMotions(const std::string& modelPath, int expectedMotions) {
    const fs::path path(modelPath);
    const std::string stem = path.stem().string();
    const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::map<std::string, fs::path> entries; // lower-case name -> file
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
        entries.emplace(Lower(entry.path().filename().string()), entry.path());
    for (int number = 0; number < kMotionSlots; ++number) {
        char suffix[16];
        std::vector<fs::path> unreadable;
        for (const char* form : {"%03dL.vmd", "%03d.vmd"}) {
            std::snprintf(suffix, sizeof suffix, form, number);
            const auto file = entries.find(Lower(stem + suffix));
            if (file == entries.end()) continue;
            VmdMotion motion;
            if (ReadVmdFile(file->second.string(), motion)) {
                SetMotion(number, motion);
                break;
            }
            unreadable.push_back(file->second);
        }
        if (!motions_[number]) ReportMissingMotion(dir, stem, number, expectedMotions, unreadable);
    }
}

// Each motion file that would not read is said; with none there at all, so is an expected motion,
// by both the names it could have had.
void ModelMesh::ReportMissingMotion(const fs::path& dir, const std::string& stem, int number,
                                    int expectedMotions, const std::vector<fs::path>& unreadable) {
    const std::string consequence = "the model holds still in motion " + std::to_string(number);
    for (const fs::path& file : unreadable)
        ReportUnloadable(file.string(), "a VMD motion", consequence);
    if (!unreadable.empty() || number >= expectedMotions) return;
    char plain[24], looping[24];
    std::snprintf(plain, sizeof plain, "%03d.vmd", number);
    std::snprintf(looping, sizeof looping, "%03dL.vmd", number);
    const std::string plainPath = (dir / (stem + plain)).string();
    ReportUnusable((dir / (stem + looping)).string(),
                   "is missing, and so is " + plainPath + "; " + consequence);
}

void ModelMesh::SetMotion(int number, const VmdMotion& motion) {
    if (number < 0 || number >= kMotionSlots) return;
    motions_[number] = std::make_unique<PoseMotion>(motion, skeleton_, morphs_.Names());
}

const PoseMotion* ModelMesh::Motion(int number) const {
    if (number < 0 || number >= kMotionSlots) return nullptr;
    return motions_[number].get();
}

void ModelMesh::ReleaseTextures() {
    for (int id : ownedTextures_)
        Textures().Remove(id);
    ownedTextures_.clear();
}

} // namespace kit::core
