#include "host/render/Primitives.h"

#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

namespace mm::render {
namespace {

constexpr float Half = 0.5f;
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// Collects vertices and triangles; every triangle is wound so that it faces along its vertices' normals
// (counter-clockwise on screen when seen from the front).
class MeshBuilder {
public:
    std::uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        vertices_.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint32_t>(vertices_.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3& pa = vertices_[a].position;
        const glm::vec3 face = glm::cross(vertices_[b].position - pa, vertices_[c].position - pa);
        if (glm::dot(face, face) < 1e-12f) return;  // degenerate (a pole)
        const glm::vec3 n = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
        // Y up, +Z into the screen: a triangle that faces the viewer turns clockwise by the cross product's
        // right-hand rule, so front faces have their cross product against the normal.
        if (glm::dot(face, n) > 0.0f) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Build(std::string_view name) {
        return std::make_shared<Mesh>(std::string(name), std::move(vertices_), std::move(indices_));
    }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

glm::vec3 AroundY(float angle, float radius, float y) {
    return {std::sin(angle) * radius, y, std::cos(angle) * radius};
}

std::shared_ptr<Mesh> MakeBox() {
    MeshBuilder b;
    // Each face: normal, and the two in-plane axes (u to the right, v up as seen from outside).
    struct Face {
        glm::vec3 n, u, v;
    };
    const std::array<Face, 6> faces{{
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (towards -Z)
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
    }};
    for (const Face& f : faces) {
        const glm::vec3 c = f.n * Half;
        const auto v0 = b.Vertex(c - f.u * Half - f.v * Half, f.n, {0, 0});
        const auto v1 = b.Vertex(c + f.u * Half - f.v * Half, f.n, {1, 0});
        const auto v2 = b.Vertex(c + f.u * Half + f.v * Half, f.n, {1, 1});
        const auto v3 = b.Vertex(c - f.u * Half + f.v * Half, f.n, {0, 1});
        b.Quad(v0, v1, v2, v3);
    }
    return b.Build("Box");
}

std::shared_ptr<Mesh> MakePlane() {
    MeshBuilder b;
    const glm::vec3 n{0, 1, 0};
    const auto v0 = b.Vertex({-Half, 0, -Half}, n, {0, 0});
    const auto v1 = b.Vertex({Half, 0, -Half}, n, {1, 0});
    const auto v2 = b.Vertex({Half, 0, Half}, n, {1, 1});
    const auto v3 = b.Vertex({-Half, 0, Half}, n, {0, 1});
    b.Quad(v0, v1, v2, v3);
    return b.Build("Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
    MeshBuilder b;
    const glm::vec3 n{0, 0, -1};
    const auto v0 = b.Vertex({-Half, -Half, 0}, n, {0, 0});
    const auto v1 = b.Vertex({Half, -Half, 0}, n, {1, 0});
    const auto v2 = b.Vertex({Half, Half, 0}, n, {1, 1});
    const auto v3 = b.Vertex({-Half, Half, 0}, n, {0, 1});
    b.Quad(v0, v1, v2, v3);
    return b.Build("Quad");
}

// How finely round shapes are cut: segments around the Y axis, rings from pole to pole.
struct Detail {
    int segments;
    int rings;
};

// A flat disc at height y facing along ny (+1 up, -1 down).
void Cap(MeshBuilder& b, float y, float ny, float radius, int segments) {
    const glm::vec3 n{0, ny, 0};
    const auto centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int i = 0; i <= segments; ++i) {
        const float a = TwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 p = AroundY(a, radius, y);
        rim.push_back(b.Vertex(p, n, {0.5f + p.x, 0.5f + p.z}));
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(centre, rim[i], rim[i + 1]);
}

std::shared_ptr<Mesh> MakeCylinder(Detail d) {
    MeshBuilder b;
    const int n = d.segments;
    std::vector<std::uint32_t> bottom, top;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n;
        const float a = TwoPi * t;
        const glm::vec3 normal = AroundY(a, 1.0f, 0.0f);
        bottom.push_back(b.Vertex(AroundY(a, Half, -Half), normal, {t, 0}));
        top.push_back(b.Vertex(AroundY(a, Half, Half), normal, {t, 1}));
    }
    for (int i = 0; i < n; ++i)
        b.Quad(bottom[i], bottom[i + 1], top[i + 1], top[i]);
    Cap(b, Half, 1.0f, Half, n);
    Cap(b, -Half, -1.0f, Half, n);
    return b.Build("Cylinder");
}

// A surface of revolution from a profile of (radius, y, normal in the profile plane) points, bottom to top.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (outwards, up)
    float v;
};

void Lathe(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int n) {
    std::vector<std::vector<std::uint32_t>> rings;
    for (const ProfilePoint& p : profile) {
        std::vector<std::uint32_t> ring;
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;
            const float a = TwoPi * t;
            const glm::vec3 normal = AroundY(a, p.normal.x, 0.0f) + glm::vec3(0, p.normal.y, 0);
            ring.push_back(b.Vertex(AroundY(a, p.radius, p.y), normal, {t, p.v}));
        }
        rings.push_back(std::move(ring));
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int i = 0; i < n; ++i)
            b.Quad(rings[r][i], rings[r][i + 1], rings[r + 1][i + 1], rings[r + 1][i]);
}

// Half a sphere profile, from the pole to the equator (cos / sin of the latitude), offset in y.
void Hemisphere(std::vector<ProfilePoint>& out, float centreY, bool upper, int rings, float vFrom,
                float vTo) {
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / rings;
        // Latitude from -90 (bottom pole) to 0 for the lower half, 0 to +90 for the upper.
        const float lat = (upper ? t : t - 1.0f) * std::numbers::pi_v<float> * 0.5f;
        const glm::vec2 normal{std::cos(lat), std::sin(lat)};
        out.push_back({Half * normal.x, centreY + Half * normal.y, normal, vFrom + (vTo - vFrom) * t});
    }
}

std::shared_ptr<Mesh> MakeSphere(Detail d) {
    MeshBuilder b;
    std::vector<ProfilePoint> profile;
    const int half = d.rings / 2;
    Hemisphere(profile, 0.0f, false, half, 0.0f, 0.5f);
    profile.pop_back();  // the equator is the first point of the upper half
    Hemisphere(profile, 0.0f, true, half, 0.5f, 1.0f);
    Lathe(b, profile, d.segments);
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> MakeCapsule(Detail d) {
    MeshBuilder b;
    std::vector<ProfilePoint> profile;
    const int half = d.rings / 2;
    constexpr float CentreOffset = 0.5f;  // hemisphere centres at +-0.5, total height 2
    Hemisphere(profile, -CentreOffset, false, half, 0.0f, 0.25f);
    Hemisphere(profile, CentreOffset, true, half, 0.75f, 1.0f);
    Lathe(b, profile, d.segments);
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> MakeCone(Detail d) {
    MeshBuilder b;
    const int n = d.segments;
    // Side normal: perpendicular to the slant (height 1, radius 0.5).
    const glm::vec2 slant = glm::normalize(glm::vec2(1.0f, Half));
    for (int i = 0; i < n; ++i) {
        const float t0 = static_cast<float>(i) / n;
        const float t1 = static_cast<float>(i + 1) / n;
        const float tm = (t0 + t1) * 0.5f;
        auto normalAt = [&](float t) { return AroundY(TwoPi * t, slant.x, 0.0f) + glm::vec3(0, slant.y, 0); };
        const auto a = b.Vertex(AroundY(TwoPi * t0, Half, -Half), normalAt(t0), {t0, 0});
        const auto c = b.Vertex(AroundY(TwoPi * t1, Half, -Half), normalAt(t1), {t1, 0});
        const auto apex = b.Vertex({0, Half, 0}, normalAt(tm), {tm, 1});
        b.Triangle(a, c, apex);
    }
    Cap(b, -Half, -1.0f, Half, n);
    return b.Build("Cone");
}

constexpr Detail Full{Primitives::RoundSegments, Primitives::SphereRings};
// Simpler cuts for small on-screen sizes, with the screen radius (pixels) below which each is drawn.
constexpr Detail Medium{10, 8};
constexpr float MediumBelowPixels = 40.0f;
constexpr Detail Coarse{6, 4};
constexpr float CoarseBelowPixels = 12.0f;

// A round shape with its simpler stand-ins.
std::shared_ptr<const Mesh> WithLods(std::shared_ptr<Mesh> (*make)(Detail)) {
    std::shared_ptr<Mesh> mesh = make(Full);
    mesh->SetLods({{make(Medium), MediumBelowPixels}, {make(Coarse), CoarseBelowPixels}});
    return mesh;
}

}  // namespace

std::string_view Primitives::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return "Box";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cone:
            return "Cone";
        case PrimitiveType::Count:
            break;
    }
    return "";
}

std::shared_ptr<const Mesh> Primitives::Get(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, static_cast<int>(PrimitiveType::Count)> meshes;
    static std::once_flag once;
    std::call_once(once, [] {
        meshes[static_cast<int>(PrimitiveType::Box)] = MakeBox();
        meshes[static_cast<int>(PrimitiveType::Plane)] = MakePlane();
        meshes[static_cast<int>(PrimitiveType::Quad)] = MakeQuad();
        meshes[static_cast<int>(PrimitiveType::Cylinder)] = WithLods(MakeCylinder);
        meshes[static_cast<int>(PrimitiveType::Sphere)] = WithLods(MakeSphere);
        meshes[static_cast<int>(PrimitiveType::Capsule)] = WithLods(MakeCapsule);
        meshes[static_cast<int>(PrimitiveType::Cone)] = WithLods(MakeCone);
    });
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(PrimitiveType::Count)) return nullptr;
    return meshes[static_cast<std::size_t>(i)];
}

}  // namespace mm::render
