/*
 * Draws one frame of the 3D view on the CPU side, down to coloured screen triangles for the
 * renderer. It gathers meshes, texts and a light from the active objects, moves each mesh into
 * camera space, shades its vertices and drops triangles that face away. Frame clips the rest,
 * splits repeating pictures and projects the pieces into one list, to which texts add ready-made
 * screen quads. The list has to be complete before it is sorted by layer and depth, and it is then
 * sent in runs that share a picture and blending.
 */
#include "engine/render3d/view3d.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_inverse.hpp>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render3d/mesh_renderer3d.h"
#include "engine/store/resources.h"

namespace engine {

namespace {

// Cleared at the start of every drawWorld3D and filled at its end, so a frame without a camera or
// anything to draw reports zeros.
View3DStats g_stats;

struct Found {
  std::vector<const MeshRenderer3D*> meshes;
  std::vector<const Text3D*> texts;
  const Light3D* light = nullptr;
};

// An inactive object hides its whole subtree, as the walk stops there. The first enabled light met
// wins, an object's own components coming before its children; the scene is walked before the
// persistent objects, so a light in the scene takes precedence.
void collect(const SceneObject& o, Found& f) {
  if (!o.activeSelf()) return;
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* m = dynamic_cast<const MeshRenderer3D*>(c.get())) {
      if (m->mesh()) f.meshes.push_back(m);
    } else if (auto* t = dynamic_cast<const Text3D*>(c.get())) {
      f.texts.push_back(t);
    } else if (auto* l = dynamic_cast<const Light3D*>(c.get())) {
      if (!f.light) f.light = l;
    }
  }
  for (const auto& ch : o.children()) collect(*ch, f);
}

// A corner in camera space with its picture coordinate and colour.
struct CamVertex {
  glm::vec3 p;
  glm::vec2 uv;
  glm::vec4 colour;
};

// One screen triangle waiting to be sorted. It does not own its texture, which must live until the
// batches are drawn.
struct Tri {
  int layer;
  float depth;
  Texture* texture;
  bool opaque;
  ShadedVertex v[3];
};

// Maps camera space, where z is the distance ahead, to target pixels. half_ is half the visible
// height, in perspective for each unit of depth: with a 90 degree field of view and 1000 pixels of
// height, y = 5 at z = 10 lands at 750, and a unit there covers 50 pixels.
class Projector {
 public:
  Projector(const Camera& cam, float w, float h) : w_(w), h_(h), ortho_(cam.orthographic) {
    near_ = std::max(1e-3f, cam.nearClip);
    aspect_ = w / h;
    half_ = ortho_ ? cam.orthographicSize : std::tan(glm::radians(cam.fieldOfView) / 2.0f);
  }
  // The orthographic mapping does not divide by depth, so its limit lies out of reach and even
  // things behind the camera are kept.
  float nearClip() const { return ortho_ ? -1e30f : near_; }
  glm::vec2 operator()(glm::vec3 v) const {
    const float hh = ortho_ ? half_ : v.z * half_;
    return {(v.x / (hh * aspect_) + 1.0f) * 0.5f * w_, (v.y / hh + 1.0f) * 0.5f * h_};
  }
  // Pixels a world length covers at depth z.
  float pixelsPer(float z) const { return h_ / (2.0f * (ortho_ ? half_ : z * half_)); }

 private:
  float w_, h_, near_ = 0.3f, aspect_ = 1.0f, half_ = 1.0f;
  bool ortho_;
};

CamVertex lerp(const CamVertex& a, const CamVertex& b, float t) {
  return {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t, a.colour + (b.colour - a.colour) * t};
}

// Cuts a polygon by a line where f(v) = k, keeping one side.
void clipBy(std::vector<CamVertex>& poly, const std::function<float(const CamVertex&)>& f, float k, bool keepAbove) {
  std::vector<CamVertex> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const CamVertex& a = poly[i];
    const CamVertex& b = poly[(i + 1) % poly.size()];
    const float fa = f(a) - k, fb = f(b) - k;
    const bool ina = keepAbove ? fa >= 0 : fa <= 0;
    const bool inb = keepAbove ? fb >= 0 : fb <= 0;
    if (ina) out.push_back(a);
    // The two ends lie on different sides, so the divisor cannot be zero. Cutting z = 1 to z = 5
    // at 2 gives −1 / (−1 − 3) = 0.25, the point with z = 2. This runs before projection, so
    // picture and colour are mixed along the true edge.
    if (ina != inb) out.push_back(lerp(a, b, fa / (fa - fb)));
  }
  poly = std::move(out);
}

class Frame {
 public:
  Frame(const Projector& proj) : proj_(proj) {}

  // A triangle in camera space: clipped at the near plane, split where its
  // picture repeats, projected.
  void add(const CamVertex& a, const CamVertex& b, const CamVertex& c, int layer, Texture* tex, bool opaque, bool wraps) {
    std::vector<CamVertex> poly{a, b, c};
    const float nearZ = proj_.nearClip();
    if (a.p.z < nearZ || b.p.z < nearZ || c.p.z < nearZ) {
      clipBy(
          poly, [](const CamVertex& v) { return v.p.z; }, nearZ, true);
      if (poly.size() < 3) return;
    }
    if (tex && wraps) {
      pieces_.clear();
      pieces_.push_back(std::move(poly));
      splitAt(0);
      splitAt(1);
      for (auto& piece : pieces_) {
        glm::vec2 mid(0.0f);
        for (const CamVertex& v : piece) mid += v.uv;
        mid /= static_cast<float>(piece.size());
        // Whole repeats are taken off by the piece's middle, since its corners may lie exactly on
        // a border: u from 1 to 2 has its middle at 1.5 and becomes 0 to 1.
        const glm::vec2 shift = glm::floor(mid);
        for (CamVertex& v : piece) v.uv -= shift;
        emit(piece, layer, tex, opaque);
      }
      return;
    }
    emit(poly, layer, tex, opaque);
  }

  // The corners are already in pixels, in the same order as uv, so clipping and projection are
  // skipped. Marked as not opaque so that the picture blends.
  void addQuadOnScreen(const glm::vec2 corners[4], float depth, int layer, Texture* tex, glm::vec4 colour) {
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int t = 0; t < 2; ++t) {
      Tri tri{layer, depth, tex, false, {}};
      const int idx[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (int k = 0; k < 3; ++k) tri.v[k] = {corners[idx[t][k]], uv[idx[t][k]], colour};
      tris_.push_back(tri);
    }
  }

  std::vector<Tri>& triangles() { return tris_; }

 private:
  void emit(const std::vector<CamVertex>& poly, int layer, Texture* tex, bool opaque) {
    if (poly.size() < 3) return;
    // The whole polygon gets one depth, the mean of its corners, so the triangles of its fan sort
    // as one. The fan needs a convex polygon, which clipping a triangle preserves.
    float depth = 0;
    for (const CamVertex& v : poly) depth += v.p.z;
    depth /= static_cast<float>(poly.size());
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      Tri t{layer, depth, tex, opaque, {}};
      const CamVertex* corner[3] = {&poly[0], &poly[i], &poly[i + 1]};
      for (int k = 0; k < 3; ++k) t.v[k] = {proj_(corner[k]->p), corner[k]->uv, corner[k]->colour};
      tris_.push_back(t);
    }
  }

  // Cuts every piece at the whole numbers of picture coordinate `axis`.
  void splitAt(int axis) {
    std::vector<std::vector<CamVertex>> out;
    for (auto& piece : pieces_) {
      float lo = 1e30f, hi = -1e30f;
      for (const CamVertex& v : piece) {
        lo = std::min(lo, v.uv[axis]);
        hi = std::max(hi, v.uv[axis]);
      }
      std::vector<CamVertex> rest = std::move(piece);
      // A piece from 0.5 to 2.3 is cut at 1 and 2 into three, with rest keeping what lies above
      // the last cut. The tolerances avoid slivers where a piece starts or ends on a whole number.
      for (float k = std::floor(lo) + 1.0f; k < hi - 1e-5f && rest.size() >= 3; k += 1.0f) {
        if (k <= lo + 1e-5f) continue;
        std::vector<CamVertex> below = rest;
        clipBy(
            below, [axis](const CamVertex& v) { return v.uv[axis]; }, k, false);
        clipBy(
            rest, [axis](const CamVertex& v) { return v.uv[axis]; }, k, true);
        if (below.size() >= 3) out.push_back(std::move(below));
      }
      if (rest.size() >= 3) out.push_back(std::move(rest));
    }
    pieces_ = std::move(out);
  }

  const Projector& proj_;
  std::vector<Tri> tris_;
  std::vector<std::vector<CamVertex>> pieces_;
};

}  // namespace

const View3DStats& lastView3DStats() { return g_stats; }

void drawWorld3D(Renderer& renderer) {
  g_stats = {};
  Camera* cam = Camera::main();
  if (!cam) return;
  Found found;
  collect(world().scene().top(), found);
  collect(world().persistent(), found);
  if (found.meshes.empty() && found.texts.empty()) return;

  const float w = static_cast<float>(renderer.width()), h = static_cast<float>(renderer.height());
  const Projector proj(*cam, w, h);
  const glm::mat4 view = glm::inverse(cam->transform().worldMatrix());
  const glm::mat3 viewRot(view);

  // The way the light travels, in world space, hence the minus sign in the shading below. Shading
  // therefore does not change when the camera turns.
  glm::vec3 lightDir = glm::normalize(glm::vec3(0.3f, -1.0f, 0.45f));
  Color lightColour = kWhite;
  float ambient = 0.45f, intensity = 0.75f;
  if (const Light3D* l = found.light) {
    lightDir = glm::normalize(l->transform().rotation() * glm::vec3(0, 0, 1));
    lightColour = l->color;
    ambient = l->ambient;
    intensity = l->intensity;
  }

  Frame frame(proj);
  std::vector<CamVertex> cv;
  std::vector<glm::vec3> cn;
  for (const MeshRenderer3D* r : found.meshes) {
    const Color c = r->color();
    if (c.a <= 0.0f) continue;
    const Mesh& mesh = *r->mesh();
    const glm::mat4 model = r->transform().worldMatrix();
    const glm::mat4 mv = view * model;
    // The inverse transpose keeps normals square to their surface when an object is scaled
    // unevenly.
    const glm::mat3 normalWorld = glm::inverseTranspose(glm::mat3(model));
    Texture* tex = r->texture().get();
    const glm::vec2 scale = r->textureScale(), offset = r->textureOffset();
    cv.resize(mesh.vertices.size());
    cn.resize(mesh.vertices.size());
    bool wraps = false;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const MeshVertex& mvx = mesh.vertices[i];
      const glm::vec3 nw = glm::normalize(normalWorld * mvx.normal);
      float f = 1.0f;
      glm::vec3 rgb(c);
      if (r->lit) {
        // With the default light a face turned fully towards it gets 0.45 + 0.75 = 1.2 and one
        // turned away 0.45. A channel of 0.5 becomes 0.6, while white is held at 1.
        f = ambient + intensity * std::max(0.0f, glm::dot(nw, -lightDir));
        rgb = glm::min(glm::vec3(c) * f * glm::vec3(lightColour), glm::vec3(1.0f));
      }
      const glm::vec2 uv = mvx.uv * scale + offset;
      // One vertex outside 0..1 sends all of the mesh's triangles through the splitting. The
      // tolerance spares pictures that leave the range just by rounding.
      if (tex && (uv.x < -1e-4f || uv.x > 1.0001f || uv.y < -1e-4f || uv.y > 1.0001f)) wraps = true;
      cv[i] = {glm::vec3(mv * glm::vec4(mvx.position, 1.0f)), uv, glm::vec4(rgb, c.a)};
      cn[i] = viewRot * nw;
    }
    const bool opaque = c.a >= 1.0f;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
      const auto i0 = static_cast<size_t>(mesh.triangles[t]), i1 = static_cast<size_t>(mesh.triangles[t + 1]),
                 i2 = static_cast<size_t>(mesh.triangles[t + 2]);
      if (!r->doubleSided) {
        // Seen from behind: the face's normal points away from the camera.
        const glm::vec3 centre = (cv[i0].p + cv[i1].p + cv[i2].p) / 3.0f;
        const glm::vec3 toEye = cam->orthographic ? glm::vec3(0, 0, -1) : -centre;
        // The eye sits at the origin of camera space, so −centre points to it; orthographic rays
        // are parallel and share one direction. Just the sign matters, so the three normals are
        // added without averaging.
        if (glm::dot(cn[i0] + cn[i1] + cn[i2], toEye) <= 0.0f) continue;
      }
      frame.add(cv[i0], cv[i1], cv[i2], r->layer, tex, opaque, wraps);
    }
  }

  std::vector<TexturePtr> textPictures;  // kept until drawn
  for (const Text3D* t : found.texts) {
    const Color c = t->color();
    if (t->text().empty() || c.a <= 0.0f) continue;
    const glm::vec3 p = glm::vec3(view * glm::vec4(t->transform().position(), 1.0f));
    if (p.z < proj.nearClip()) continue;
    const float pixels = t->height * t->transform().lossyScale().y * proj.pixelsPer(p.z);
    if (pixels < 2.0f) continue;
    const std::string file = Resources::fontFile(t->font);
    if (file.empty()) continue;
    TextCache::Request req;
    req.fontFile = file;
    // Rendered at the target's density: its pixels, not the screen's.
    const float density = renderer.pixelRatio();
    // A text 30 pixels high at density 2 is rendered at 60 and k = 0.5 brings it back. One of 400
    // pixels at density 1 is rendered at 160 and stretched by 2.5, which bounds the picture's
    // size.
    req.pixelSize = std::clamp(static_cast<int>(std::lround(pixels * density)), 8, static_cast<int>(160 * density));
    req.outline = static_cast<int>(std::lround(t->outline * static_cast<float>(req.pixelSize)));
    req.outlineColor = {40, 30, 60, 230};
    req.text = t->text();
    TexturePtr tex = renderer.text().render(req);
    if (!tex) continue;
    const float k = pixels / static_cast<float>(req.pixelSize);
    const glm::vec2 half = glm::vec2(tex->width(), tex->height()) * k * 0.5f;
    const glm::vec2 at = proj(p);
    const glm::vec2 corners[4] = {at - half, {at.x + half.x, at.y - half.y}, at + half, {at.x - half.x, at.y + half.y}};
    frame.addQuadOnScreen(corners, p.z, t->layer, tex.get(), c);
    textPictures.push_back(std::move(tex));
  }

  std::vector<Tri>& tris = frame.triangles();
  // Stable, so triangles of equal layer and depth keep the order they were added in, meshes before
  // texts.
  std::stable_sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.depth > b.depth;
  });
  // Runs of the same picture and blending become one call.
  std::vector<ShadedVertex> batch;
  const int callsBefore = renderer.drawCalls();
  size_t i = 0;
  while (i < tris.size()) {
    Texture* tex = tris[i].texture;
    const bool opaque = tris[i].opaque;
    batch.clear();
    // Just neighbours are joined, because the sorted order must hold: pictures A, A, B, A take
    // three calls.
    while (i < tris.size() && tris[i].texture == tex && tris[i].opaque == opaque) {
      batch.insert(batch.end(), std::begin(tris[i].v), std::end(tris[i].v));
      ++i;
    }
    renderer.drawShadedTriangles(batch, tex, opaque);
  }
  g_stats.triangles = static_cast<int>(tris.size());
  g_stats.drawCalls = renderer.drawCalls() - callsBefore;
}

}  // namespace engine
