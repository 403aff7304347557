// What the heroine's debris and exhaust share: a small translucent 3D triangle that tumbles about
// an axis of its own, faster and faster, while it fades.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CTriangleParticle : public CMover {
public:
    float fAlpha = 255.0f;
    kit::Vec3 fPos;
    kit::Vec3 fLocal[3];  // vertices relative to fPos
    kit::Vec3 fVertex[3]; // vertices in the world
    kit::Vec3 fAxis;      // tumbling axis, in the x-y plane
    float fSize;

protected:
    CTriangleParticle(CTaskList* list, float size);
    // A random tumbling axis from the shared generator.
    void PickAxis();
    // An equilateral triangle, one corner up, turned about z by `startAngle` degrees.
    void Shape(float startAngle);
    // Turns the vertices further by `spin` radians (the turn builds up frame by frame), then speeds
    // the spin up.
    void Tumble(float& spin);
    void PlaceVertices();
    // Filled and translucent by fAlpha; with the debug view, the tumbling axis too.
    void DrawTriangle(kit::Color color) const;
};
