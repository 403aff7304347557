// Surface nets over a regular grid of distance samples.
#include "SurfaceNets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "MaterialSeams.h"

namespace models {

namespace {

// Samples a figure's signed distance on a regular grid, puts one vertex in each cell whose edges
// the surface crosses, and joins the four cells around a crossed grid edge with two triangles.
// CellCrossing gives a first guess for the vertex and OntoSurface refines it. The cellVertex table
// links the two passes of Build: it maps a cell, named by its low corner, to its vertex, so the
// vertex pass must finish before quads are made. Material seams are cut last, on the finished
// mesh.
class Grid {
public:
    Grid(const SdfFigure& figure, Vector3 origin, float cell, int nx, int ny, int nz)
        : origin_(origin), cell_(cell), nx_(nx), ny_(ny), nz_(nz),
          values_(static_cast<size_t>(nx) * ny * nz) {
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i)
                    values_[Index(i, j, k)] = figure.Distance(Point(i, j, k));
    }
    // x runs fastest, then y, then z: with nx 10 and ny 5, point (2, 3, 1) is (1 * 5 + 3) * 10 + 2
    // = 82. The cast comes first so that the whole sum is done in size_t, not int.
    size_t Index(int i, int j, int k) const { return (static_cast<size_t>(k) * ny_ + j) * nx_ + i; }
    float Value(int i, int j, int k) const { return values_[Index(i, j, k)]; }
    Vector3 Point(int i, int j, int k) const {
        return origin_ + Vector3{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)} * cell_;
    }
    int nx() const { return nx_; }
    int ny() const { return ny_; }
    int nz() const { return nz_; }

private:
    Vector3 origin_;
    float cell_;
    int nx_, ny_, nz_;
    std::vector<float> values_;
};

// Bit 0 of a corner's number is its x step, bit 1 its y step and bit 2 its z step. kEdges relies
// on this numbering: its pairs differ in one bit, four along x, then four along y, then four along
// z.
constexpr std::array<std::array<int, 3>, 8> kCorners{
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}};
constexpr std::array<std::array<int, 2>, 12> kEdges{
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

// The average of the points where the surface crosses the cell's edges, or false if it doesn't.
bool CellCrossing(const Grid& grid, int i, int j, int k, Vector3& out) {
    std::array<float, 8> value{};
    for (size_t c = 0; c < 8; ++c)
        value[c] = grid.Value(i + kCorners[c][0], j + kCorners[c][1], k + kCorners[c][2]);
    Vector3 sum;
    int crossings = 0;
    for (const auto& edge : kEdges) {
        float a = value[static_cast<size_t>(edge[0])], b = value[static_cast<size_t>(edge[1])];
        // A distance of exactly 0 counts as outside. Build's quad pass uses the same test, and the
        // two must agree on which edges are crossed.
        if ((a < 0) == (b < 0)) continue;
        const auto& ca = kCorners[static_cast<size_t>(edge[0])];
        const auto& cb = kCorners[static_cast<size_t>(edge[1])];
        Vector3 pa = grid.Point(i + ca[0], j + ca[1], k + ca[2]);
        Vector3 pb = grid.Point(i + cb[0], j + cb[1], k + cb[2]);
        // Finds the zero by linear interpolation: a = -1 and b = 3 give -1 / -4 = 0.25, a quarter
        // of the way from pa to pb. The signs differ here, so a - b can't be 0.
        sum += Lerp(pa, pb, a / (a - b));
        ++crossings;
    }
    if (crossings == 0) return false;
    out = sum / static_cast<float>(crossings);
    return true;
}

// Pulls a cell's point onto the surface, but never out of its cell: where two parts come close,
// or a blend bends the distance, a free step can land on the other part, and the triangles of
// this cell would then stretch across the gap between them.
Vector3 OntoSurface(const SdfFigure& figure, Vector3 p, Vector3 cellLow, float cell) {
    const Vector3 cellHigh = cellLow + Vector3{cell, cell, cell};
    for (int step = 0; step < 2; ++step) {
        Vector3 g = figure.Gradient(p, cell * 0.25f);
        float g2 = Dot(g, g);
        // A nearly flat field gives no direction to move in, and the division below would throw
        // the point far away.
        if (g2 <= 1e-8f) break;
        // A Newton step; dividing by the squared slope allows for fields that don't change at rate
        // 1. A distance of 0.2 with slope 2 along x moves the point 2 * 0.2 / 4 = 0.1.
        p = p - g * (figure.Distance(p) / g2);
        p = {std::clamp(p.x, cellLow.x, cellHigh.x), std::clamp(p.y, cellLow.y, cellHigh.y),
             std::clamp(p.z, cellLow.z, cellHigh.z)};
    }
    return p;
}

} // namespace

Mesh SurfaceNets::Build(const SdfFigure& figure) const {
    Mesh mesh;
    if (figure.Empty()) return mesh;
    // Two cells of margin on each side keep the surface away from the grid's border, where the
    // quad pass makes no faces.
    Vector3 low = figure.Low() - Vector3{cell_, cell_, cell_} * 2;
    Vector3 size = figure.High() - low + Vector3{cell_, cell_, cell_} * 2;
    // One of the added 2 makes up for truncation, the other for needing one more point than cells.
    // A size of 14.5 cells gives 16 points, whose 15 cells cover it.
    Grid grid(figure, low, cell_, static_cast<int>(size.x / cell_) + 2, static_cast<int>(size.y / cell_) + 2,
              static_cast<int>(size.z / cell_) + 2);

    std::vector<int32_t> cellVertex(static_cast<size_t>(grid.nx()) * grid.ny() * grid.nz(), -1);
    for (int k = 0; k + 1 < grid.nz(); ++k)
        for (int j = 0; j + 1 < grid.ny(); ++j)
            for (int i = 0; i + 1 < grid.nx(); ++i) {
                Vector3 p;
                if (!CellCrossing(grid, i, j, k, p)) continue;
                p = OntoSurface(figure, p, grid.Point(i, j, k), cell_);
                MeshVertex v;
                v.position = p;
                v.normal = Normalized(figure.Gradient(p, cell_ * 0.5f));
                v.region = figure.Owner(p).region;
                cellVertex[grid.Index(i, j, k)] = static_cast<int32_t>(mesh.vertices.size());
                mesh.vertices.push_back(v);
            }

    auto cellAt = [&](int i, int j, int k) { return cellVertex[grid.Index(i, j, k)]; };
    auto addQuad = [&](std::array<int32_t, 4> q) {
        // The four cells around a crossed edge contain that edge, so each has a vertex; the test
        // keeps a -1 from being used as an index.
        for (int32_t c : q)
            if (c < 0) return;
        auto pos = [&](int32_t c) { return mesh.vertices[static_cast<size_t>(c)].position; };
        // Splitting along the shorter diagonal avoids long, thin triangles.
        bool splitAC = Length(pos(q[0]) - pos(q[2])) <= Length(pos(q[1]) - pos(q[3]));
        std::array<std::array<int32_t, 3>, 2> halves =
            splitAC ? std::array<std::array<int32_t, 3>, 2>{{{q[0], q[1], q[2]}, {q[0], q[2], q[3]}}}
                    : std::array<std::array<int32_t, 3>, 2>{{{q[0], q[1], q[3]}, {q[1], q[2], q[3]}}};
        for (auto& t : halves) {
            Vector3 a = pos(t[0]), b = pos(t[1]), c = pos(t[2]);
            // The vertex normals decide the winding, so callers may list a quad's corners in
            // either direction, as long as they go round it in order.
            Vector3 outward = mesh.vertices[static_cast<size_t>(t[0])].normal +
                              mesh.vertices[static_cast<size_t>(t[1])].normal +
                              mesh.vertices[static_cast<size_t>(t[2])].normal;
            // Front faces: the edge cross product points out of the figure.
            if (Dot(Cross(b - a, c - a), outward) < 0) std::swap(t[1], t[2]);
            MeshTriangle triangle;
            triangle.corners = {static_cast<uint32_t>(t[0]), static_cast<uint32_t>(t[1]),
                                static_cast<uint32_t>(t[2])};
            mesh.triangles.push_back(triangle);
        }
    };
    // Each point handles its edges towards +x, +y and +z, so no edge is visited twice. Counting
    // starts at 1 because the cells around an edge include those at index - 1.
    for (int k = 1; k + 1 < grid.nz(); ++k)
        for (int j = 1; j + 1 < grid.ny(); ++j)
            for (int i = 1; i + 1 < grid.nx(); ++i) {
                bool inside = grid.Value(i, j, k) < 0;
                if (inside != (grid.Value(i + 1, j, k) < 0))
                    addQuad(
                        {cellAt(i, j - 1, k - 1), cellAt(i, j, k - 1), cellAt(i, j, k), cellAt(i, j - 1, k)});
                if (inside != (grid.Value(i, j + 1, k) < 0))
                    addQuad(
                        {cellAt(i - 1, j, k - 1), cellAt(i, j, k - 1), cellAt(i, j, k), cellAt(i - 1, j, k)});
                if (inside != (grid.Value(i, j, k + 1) < 0))
                    addQuad(
                        {cellAt(i - 1, j - 1, k), cellAt(i, j - 1, k), cellAt(i, j, k), cellAt(i - 1, j, k)});
            }
    MaterialSeams(figure).Cut(mesh);
    return mesh;
}

} // namespace models
