// geometry.cpp -- tessellation of lines, discs, rings and fills.
#include "engine/render/geometry.h"

#include <cmath>

namespace engine::geometry {

namespace {

// Builds shapes by appending vertices and indices to a mesh the caller may already have filled, so
// triangle indices are counted from the shape's own first vertex. Polylines and rings become
// strips of vertex pairs, while discs and partial radial fills become fans around a centre vertex.
constexpr float kMiterLimit = 2.0f;  // beyond twice the half width, bevel instead
constexpr int kMinSegments = 12;
constexpr int kMaxSegments = 96;
constexpr float kRadialStepDegrees = 6.0f;

int AddVertex(Mesh& mesh, Vector2 p, Color c, Vector2 uv = {}) {
    mesh.vertices.push_back({p, c, uv});
    return static_cast<int>(mesh.vertices.size()) - 1;
}

void AddTriangle(Mesh& mesh, int a, int b, int c) {
    mesh.indices.push_back(a);
    mesh.indices.push_back(b);
    mesh.indices.push_back(c);
}

Vector2 Perp(Vector2 d) {
    return {-d.y, d.x};
}

// Where the ray from the rect's centre at `degrees` (0 = up on screen, clockwise)
// leaves the rect.
Vector2 RectBoundaryPoint(const Rect& rect, float degrees) {
    float r = degrees * kDeg2Rad;
    Vector2 dir{std::sin(r), -std::cos(r)};  // y down: up is -y
    Vector2 c = rect.Center();
    float hx = rect.width * 0.5f;
    float hy = rect.height * 0.5f;
    // A ray parallel to an axis never meets the sides across that axis, so it gets a huge distance
    // and the other one wins.
    float tx = std::fabs(dir.x) > kEpsilon ? hx / std::fabs(dir.x) : 1e30f;
    float ty = std::fabs(dir.y) > kEpsilon ? hy / std::fabs(dir.y) : 1e30f;
    // The nearer side is where the ray leaves. For a 100 by 50 rect at 45 degrees, tx is about
    // 70.7 and ty about 35.4, so the point lies 25 right of and 25 above the centre.
    float t = std::min(tx, ty);
    return c + dir * t;
}

Vector2 UvFor(const Rect& rect, const Rect& uvRect, Vector2 p) {
    float u = rect.width > 0 ? (p.x - rect.x) / rect.width : 0.0f;
    float v = rect.height > 0 ? (p.y - rect.y) / rect.height : 0.0f;
    return {uvRect.x + u * uvRect.width, uvRect.y + v * uvRect.height};
}

}  // namespace

int SegmentsForRadius(float radius) {
    // Radius 40 gives 30 segments; radius 10 gives 8, raised to 12; radius 200 gives 150, cut to
    // 96.
    int n = static_cast<int>(std::ceil(radius * 0.75f));
    return mathf::Clamp(n, kMinSegments, kMaxSegments);
}

void AppendPolyline(Mesh& mesh, const std::vector<Vector2>& input, const PolylineStyle& style) {
    std::vector<Vector2> pts;
    pts.reserve(input.size() + 1);
    for (Vector2 p : input) {
        // Repeated points are dropped because a segment of no length has no direction to build a
        // normal from.
        if (pts.empty() || Vector2::Distance(pts.back(), p) > kEpsilon)
            pts.push_back(p);
    }
    // The closing point gets vertices of its own, so width, colour and u can reach their end
    // values there instead of sharing the first point's. A caller that already repeated the first
    // point gets no second copy.
    if (style.closed && pts.size() > 2 && Vector2::Distance(pts.front(), pts.back()) > kEpsilon) {
        pts.push_back(pts.front());
    }
    if (pts.size() < 2)
        return;

    std::vector<float> along(pts.size(), 0.0f);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        along[i] = along[i - 1] + Vector2::Distance(pts[i - 1], pts[i]);
    }
    float total = along.back();
    // Counts the closing point: a triangle has four entries here. Anything shorter keeps open
    // ends.
    bool loop = style.closed && pts.size() > 3;

    int first = static_cast<int>(mesh.vertices.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        float t = total > 0 ? along[i] / total : 0.0f;
        float half = mathf::LerpUnclamped(style.startWidth, style.endWidth, t) * 0.5f;
        Color color = Color::Lerp(style.startColor, style.endColor, t);

        Vector2 dirIn, dirOut;
        bool hasIn = i > 0 || loop;
        bool hasOut = i + 1 < pts.size() || loop;
        if (hasIn) {
            // In a loop the first and last entries are the same place, so the neighbour across the
            // seam is one further in: the second to last here, and pts[1] for the outgoing
            // direction.
            Vector2 prev = i > 0 ? pts[i - 1] : pts[pts.size() - 2];
            dirIn = (pts[i] - prev).Normalized();
        }
        if (hasOut) {
            Vector2 next = i + 1 < pts.size() ? pts[i + 1] : pts[1];
            dirOut = (next - pts[i]).Normalized();
        }
        if (!hasIn)
            dirIn = dirOut;
        if (!hasOut)
            dirOut = dirIn;

        // The sum of the two unit directions bisects the turn. When the line doubles straight back
        // they cancel out, and the incoming segment's normal is used instead.
        Vector2 normal = Perp(dirIn + dirOut).Normalized();
        if (normal.SqrLength() < kEpsilon)
            normal = Perp(dirIn);
        float cosHalf = Vector2::Dot(normal, Perp(dirIn));
        // cosHalf is the cosine of half the turn, and dividing by it keeps the edges parallel to
        // the segments. With a half width of 5, a right-angle turn gives 5 / 0.707, about 7.07.
        // For turns of 120 degrees or more the offset drops back to the plain half width, which
        // stops long spikes.
        float miter = cosHalf > 1.0f / kMiterLimit ? half / cosHalf : half;
        float u = style.tileLength > 0 ? along[i] / style.tileLength : t;
        AddVertex(mesh, pts[i] + normal * miter, color, {u, 0.0f});
        AddVertex(mesh, pts[i] - normal * miter, color, {u, 1.0f});
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // Each point added two vertices, so segment i uses the four starting at first + 2i.
        int a = first + static_cast<int>(i) * 2;
        AddTriangle(mesh, a, a + 1, a + 2);
        AddTriangle(mesh, a + 1, a + 3, a + 2);
    }
}

void AppendDisc(Mesh& mesh, Vector2 center, float radius, Color color, int segments) {
    if (radius <= 0)
        return;
    // Fewer than three segments enclose no area, so such counts also select the automatic one.
    int n = segments > 2 ? segments : SegmentsForRadius(radius);
    int c = AddVertex(mesh, center, color, {0.5f, 0.5f});
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        Vector2 d{std::cos(a), std::sin(a)};
        AddVertex(mesh, center + d * radius, color, {0.5f + d.x * 0.5f, 0.5f + d.y * 0.5f});
    }
    // The modulo joins the last rim vertex back to the first.
    for (int i = 0; i < n; ++i)
        AddTriangle(mesh, c, c + 1 + i, c + 1 + (i + 1) % n);
}

void AppendRing(Mesh& mesh, Vector2 center, float innerRadius, float outerRadius, Color color,
                int segments) {
    if (outerRadius <= 0 || innerRadius >= outerRadius)
        return;
    // Without a hole the inner vertices would all fall on the centre or cross it, so a disc is
    // drawn.
    if (innerRadius <= 0) {
        AppendDisc(mesh, center, outerRadius, color, segments);
        return;
    }
    int n = segments > 2 ? segments : SegmentsForRadius(outerRadius);
    int first = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        Vector2 d{std::cos(a), std::sin(a)};
        AddVertex(mesh, center + d * outerRadius, color);
        AddVertex(mesh, center + d * innerRadius, color);
    }
    for (int i = 0; i < n; ++i) {
        int a = first + i * 2;
        int b = first + ((i + 1) % n) * 2;
        AddTriangle(mesh, a, a + 1, b);
        AddTriangle(mesh, a + 1, b + 1, b);
    }
}

void AppendQuad(Mesh& mesh, const Rect& rect, const Rect& uvRect, Color color) {
    int a = AddVertex(mesh, {rect.x, rect.y}, color, {uvRect.x, uvRect.y});
    AddVertex(mesh, {rect.XMax(), rect.y}, color, {uvRect.XMax(), uvRect.y});
    AddVertex(mesh, {rect.XMax(), rect.YMax()}, color, {uvRect.XMax(), uvRect.YMax()});
    AddVertex(mesh, {rect.x, rect.YMax()}, color, {uvRect.x, uvRect.YMax()});
    AddTriangle(mesh, a, a + 1, a + 2);
    AddTriangle(mesh, a, a + 2, a + 3);
}

void AppendRadialFill(Mesh& mesh, const Rect& rect, const Rect& uvRect, float amount,
                      float originDegrees, bool clockwise, Color color) {
    amount = mathf::Clamp01(amount);
    if (amount <= 0.0f || rect.width <= 0 || rect.height <= 0)
        return;
    if (amount >= 1.0f) {
        AppendQuad(mesh, rect, uvRect, color);
        return;
    }
    float sweep = 360.0f * amount;
    float sign = clockwise ? 1.0f : -1.0f;
    // Step evenly, and add the rect's corners that fall inside the sweep so the
    // boundary stays straight between them.
    std::vector<float> angles;
    // The end angle is left out here and pushed once below, so the fill stops exactly at the
    // sweep. An amount of 0.25 gives 0, 6, ... 84 and then 90.
    for (float a = 0.0f; a < sweep; a += kRadialStepDegrees)
        angles.push_back(a);
    angles.push_back(sweep);
    Vector2 c = rect.Center();
    for (Vector2 corner : {Vector2{rect.x, rect.y}, Vector2{rect.XMax(), rect.y},
                           Vector2{rect.XMax(), rect.YMax()}, Vector2{rect.x, rect.YMax()}}) {
        Vector2 d = corner - c;
        // Clockwise on screen from up (-y): angle = atan2(x, -y).
        float a = std::atan2(d.x, -d.y) * kRad2Deg;
        // Angle from the origin in the fill's direction, brought into 0 to 360. With the origin at
        // 90 and a clockwise fill, a corner at 45 becomes 315. Adding 720 keeps the operand
        // positive for origins within a full turn either way.
        float rel = std::fmod((a - originDegrees) * sign + 720.0f, 360.0f);
        if (rel > 0.0f && rel < sweep)
            angles.push_back(rel);
    }
    // The corners were pushed after the even steps; unsorted, the fan would fold over itself.
    std::sort(angles.begin(), angles.end());

    int center = AddVertex(mesh, c, color, UvFor(rect, uvRect, c));
    int first = center + 1;
    for (float rel : angles) {
        Vector2 p = RectBoundaryPoint(rect, originDegrees + rel * sign);
        AddVertex(mesh, p, color, UvFor(rect, uvRect, p));
    }
    int count = static_cast<int>(angles.size());
    // No wrap-around here, unlike the disc: a partial fill leaves its fan open.
    for (int i = 0; i + 1 < count; ++i)
        AddTriangle(mesh, center, first + i, first + i + 1);
}

}  // namespace engine::geometry
