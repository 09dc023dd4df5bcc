// geometry.h -- triangle meshes for the shapes the renderer draws: thick polylines,
// discs, rings and radial / horizontal fills. Pure maths on pixel coordinates
// (y down), so it is tested without a renderer.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Vertex {
    Vector2 position;  // pixels
    Color color;
    Vector2 uv;  // texture coordinates in [0, 1] (repeating past 1 is up to the caller)
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;  // three per triangle

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// How a polyline is drawn: width and colour blend from the first point to the last.
struct PolylineStyle {
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool closed = false;
    // Texture u advances by one every `tileLength` pixels along the line (0 stretches once).
    float tileLength = 0.0f;
};

namespace geometry {

// Appends a thick line through `points` (mitred joins, bevelled when sharper than
// about 30 degrees). Fewer than two distinct points add nothing.
void AppendPolyline(Mesh& mesh, const std::vector<Vector2>& points, const PolylineStyle& style);

// A filled disc; `segments` 0 picks a count from the radius.
void AppendDisc(Mesh& mesh, Vector2 center, float radius, Color color, int segments = 0);

// A ring between two radii.
void AppendRing(Mesh& mesh, Vector2 center, float innerRadius, float outerRadius, Color color,
                int segments = 0);

// The part of `rect` swept by a radial fill of `amount` (0..1) around its centre,
// starting at `originDegrees` (0 = up, measured clockwise on screen when `clockwise`).
// UVs map the rect onto `uvRect`.
void AppendRadialFill(Mesh& mesh, const Rect& rect, const Rect& uvRect, float amount,
                      float originDegrees, bool clockwise, Color color);

// Axis-aligned quad with its UVs.
void AppendQuad(Mesh& mesh, const Rect& rect, const Rect& uvRect, Color color);

// Number of segments a circle of this radius needs to look round.
int SegmentsForRadius(float radius);

}  // namespace geometry
}  // namespace engine
