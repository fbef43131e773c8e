// The renderer's GLSL, written once for GLSL 3.30 core and GLSL ES 3.00: each source is given a
// version line by the renderer and keeps to what both languages have.
#pragma once

namespace ShaderSources {

// The parts of the lighting that do not depend on where the eye is: the soft wrapped sun, the
// point light and the sky/ground ambient (Diffuse), and how far into the fog a point is,
// unclamped: 0 where the fog starts, 1 where it is whole, 0 with no fog (FogDepth). The mesh and
// pool shaders work them out per vertex. The sun's direction points towards it.
#define PLINKWELL_LIGHT_TERMS                                                                     \
    "uniform vec3 uCameraPosition;\n"                                                             \
    "uniform vec3 uSunDirection;\n"                                                               \
    "uniform vec3 uSunColor;\n"                                                                   \
    "uniform vec3 uPointPosition;\n"                                                              \
    "uniform vec3 uPointColor;\n"                                                                 \
    "uniform float uPointRange;\n"                                                                \
    "uniform vec3 uAmbientSky;\n"                                                                 \
    "uniform vec3 uAmbientGround;\n"                                                              \
    "uniform vec2 uFogRange;\n"                                                                   \
    "vec3 Diffuse(vec3 n, vec3 world) {\n"                                                        \
    "    float wrap = 0.45;\n"                                                                    \
    "    float sun = max((dot(n, uSunDirection) + wrap) / (1.0 + wrap), 0.0);\n"                  \
    "    sun = sun * sun * (3.0 - 2.0 * sun);\n"                                                  \
    "    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * sun;\n"     \
    "    vec3 toPoint = uPointPosition - world;\n"                                                \
    "    float dist = length(toPoint);\n"                                                         \
    "    if (uPointRange > 0.0 && dist < uPointRange) {\n"                                        \
    "        float fall = 1.0 - dist / uPointRange;\n"                                            \
    "        float diffuse = max((dot(n, toPoint / max(dist, 1e-4)) + 0.3) / 1.3, 0.0);\n"        \
    "        light += uPointColor * diffuse * fall * fall;\n"                                     \
    "    }\n"                                                                                     \
    "    return light;\n"                                                                         \
    "}\n"                                                                                         \
    "float FogDepth(vec3 world) {\n"                                                              \
    "    if (uFogRange.y <= uFogRange.x) {\n"                                                     \
    "        return 0.0;\n"                                                                       \
    "    }\n"                                                                                     \
    "    return (length(world - uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x);\n" \
    "}\n"

// Lit, unlit and water-shaded meshes, drawn as instances: each brings its own model matrix and
// the matrix that turns its normals. Over a face the light from the sun, the point light and the
// sky hardly changes (on a flat face not at all), so it is worked out per vertex, as is the fog;
// the highlight and the rim, which follow the eye, stay per fragment.
inline constexpr const char* MeshVertex = PLINKWELL_LIGHT_TERMS R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec3 aNormal0;
in vec3 aNormal1;
in vec3 aNormal2;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vLight;
out float vFog;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vColor = aColor;
    vUv = aUv;
    vLight = Diffuse(vNormal, vWorld);
    vFog = FogDepth(vWorld);
    gl_Position = uViewProjection * world;
}
)";

// Shared lighting: the terms above, the highlight and the rim, and the fog's colour.
inline constexpr const char* LightingLibrary = PLINKWELL_LIGHT_TERMS R"(
uniform vec3 uFogColor;
uniform float uTime;

// The sun's highlight and the sky's rim, which follow the eye.
vec3 Gloss(vec3 n, vec3 v, float smoothness) {
    vec3 h = normalize(uSunDirection + v);
    float power = mix(8.0, 96.0, smoothness);
    float shine = pow(max(dot(n, h), 0.0), power) * smoothness * 0.7;
    float edge = 1.0 - max(dot(n, v), 0.0);
    return uSunColor * shine + uAmbientSky * (edge * edge * edge * 0.22);
}
)";

inline constexpr const char* MeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vLight;
in float vFog;
uniform vec4 uColor;
uniform float uEmission;
uniform float uSmoothness;
uniform int uShading;  // 0 lit, 1 unlit, 2 water
uniform int uHasTexture;
uniform int uOpaque;  // 1: covers what is behind whatever its alpha (the sky must not show)
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    if (uHasTexture == 1) {
        base *= texture(uTexture, vUv);
    }
    // Unlit surfaces show their colour as it is.
    vec3 color = base.rgb;
    if (uShading == 0) {
        vec3 n = normalize(vNormal);
        vec3 v = normalize(uCameraPosition - vWorld);
        color = base.rgb * vLight + Gloss(n, v, uSmoothness);
    } else if (uShading == 2) {
        vec2 p = vWorld.xz;
        float t = uTime;
        vec3 n = normalize(
            vNormal + vec3(0.12 * cos(p.x * 2.1 + t * 1.3) + 0.08 * cos(p.y * 3.3 - t), 0.0,
                           0.12 * cos(p.y * 2.4 + t * 1.1) + 0.08 * cos(p.x * 2.9 + t)));
        vec3 v = normalize(uCameraPosition - vWorld);
        float edge = 1.0 - max(dot(n, v), 0.0);
        float fresnel = edge * edge * edge;
        color = base.rgb * Diffuse(n, vWorld) + Gloss(n, v, 0.9);
        color = mix(color, uAmbientSky * 1.2, fresnel * 0.5);
        base.a = mix(base.a, 1.0, fresnel * 0.5);
    }
    color = mix(color, base.rgb, uEmission);
    fragColor = vec4(mix(color, uFogColor, clamp(vFog, 0.0, 1.0)), uOpaque == 1 ? 1.0 : base.a);
}
)";

// The pool's surface: a fine grid lifted by three waves, whose slope gives the normal; the light
// that does not follow the eye and the fog are worked out per vertex, as for meshes.
inline constexpr const char* WaterVertex = PLINKWELL_LIGHT_TERMS R"(
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform float uWaveTime;
uniform float uWaveHeight;
uniform float uWaveLength;
out vec3 vWorld;
out vec2 vLocal;
out vec3 vNormal;
out vec3 vLight;
out float vFog;
float Wave(vec2 p, vec2 dir, float k, float speed) {
    return sin(dot(p, dir) * k + uWaveTime * speed);
}
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    float k = 6.2831853 / max(uWaveLength, 0.05);
    vec2 p = world.xz;
    vec2 d1 = vec2(0.8, 0.6);
    vec2 d2 = vec2(-0.5, 0.87);
    vec2 d3 = vec2(0.2, -0.98);
    float h = Wave(p, d1, k, 1.6) * 0.5 + Wave(p, d2, k * 1.7, 2.1) * 0.3 +
              Wave(p, d3, k * 2.6, 2.9) * 0.2;
    world.y += h * uWaveHeight;
    // The slope of the same sum gives the normal.
    vec2 slope = d1 * k * 0.5 * cos(dot(p, d1) * k + uWaveTime * 1.6) +
                 d2 * k * 1.7 * 0.3 * cos(dot(p, d2) * k * 1.7 + uWaveTime * 2.1) +
                 d3 * k * 2.6 * 0.2 * cos(dot(p, d3) * k * 2.6 + uWaveTime * 2.9);
    vNormal = normalize(vec3(-slope.x * uWaveHeight, 1.0, -slope.y * uWaveHeight));
    vWorld = world.xyz;
    vLocal = aPosition.xz;
    vLight = Diffuse(vNormal, vWorld);
    vFog = FogDepth(vWorld);
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* WaterFragment = R"(
in vec3 vWorld;
in vec2 vLocal;
in vec3 vNormal;
in vec3 vLight;
in float vFog;
uniform vec2 uHalfSize;
uniform float uCornerRadius;
uniform vec4 uShallow;
uniform vec4 uDeep;
uniform vec4 uFoam;
uniform float uFoamWidth;
out vec4 fragColor;
float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    float edge = RoundBox(vLocal, uHalfSize, min(uCornerRadius, min(uHalfSize.x, uHalfSize.y)));
    if (edge > 0.0) {
        discard;
    }
    float inside = -edge;
    float depth = smoothstep(0.0, min(uHalfSize.x, uHalfSize.y) * 0.9, inside);
    vec4 water = mix(uShallow, uDeep, depth);
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 color = water.rgb * vLight + Gloss(n, v, 0.85);
    float edge2 = 1.0 - max(dot(n, v), 0.0);
    edge2 *= edge2;
    float fresnel = edge2 * edge2;
    color = mix(color, uAmbientSky * 1.25, fresnel * 0.6);
    // Bright bands that drift like light caught in ripples.
    vec2 p = vWorld.xz * 1.7;
    float bands = sin(p.x * 2.0 + uTime * 0.9 + sin(p.y * 1.3 + uTime * 0.7) * 1.5) *
                  sin(p.y * 2.3 - uTime * 0.8 + sin(p.x * 1.1 - uTime * 0.5) * 1.5);
    color += vec3(0.9, 0.97, 1.0) * smoothstep(0.72, 0.98, bands) * 0.22;
    // Foam along the rim, wobbling.
    float wobble = sin(vWorld.x * 5.0 + uTime * 1.7) * sin(vWorld.z * 4.3 - uTime * 1.3) * 0.35 + 0.65;
    float foam = 1.0 - smoothstep(uFoamWidth * 0.35 * wobble, uFoamWidth * wobble, inside);
    float alpha = mix(water.a, 1.0, fresnel * 0.4);
    color = mix(color, uFoam.rgb, foam * uFoam.a);
    alpha = mix(alpha, 1.0, foam * uFoam.a);
    fragColor = vec4(mix(color, uFogColor, clamp(vFog, 0.0, 1.0)), alpha);
}
)";

// Grass blades, drawn as instances of one small blade strip and bent by GrassBend's functions
// (put before this source by the renderer). Light and fog are worked out per vertex, so the
// fragments, many and small, only write a colour.
inline constexpr const char* GrassVertex = R"(
in vec2 aBlade;  // across (-1 to 1), along (0 root to 1 tip)
in vec4 aRoot;   // root in the field's space, height
in vec4 aLook;   // facing (radians), shade, sway phase, width
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uActors[GrassMaxActors];
uniform vec4 uTrails[GrassMaxActors];
uniform int uActorCount;
uniform vec4 uWind;
uniform float uTime;
uniform vec3 uRootColor;
uniform vec3 uTipColor;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec3 vColor;
void main() {
    vec3 root = (uModel * vec4(aRoot.xyz, 1.0)).xyz;
    float height = aRoot.w;
    float t = aBlade.y;
    vec2 bend = GrassBend(root, height, aLook.z, uTime, uWind, uActors, uTrails, uActorCount);
    vec3 world = GrassBladePoint(root, height, bend, t);
    vec3 across = vec3(cos(aLook.x), 0.0, sin(aLook.x));
    world += across * (aBlade.x * aLook.w * 0.5 * (1.0 - 0.6 * t));
    // The blade's face, turned toward the camera, leaning with the bend.
    vec3 face = normalize(vec3(-across.z, 0.0, across.x));
    vec3 toEye = uCameraPosition - world;
    face *= sign(dot(face, toEye) + 1e-4);
    vec2 lean = bend / max(height, 1e-3);
    vec3 n = normalize(face * 0.55 + vec3(lean.x, 1.0, lean.y));
    float sun = max((dot(n, uSunDirection) + 0.5) / 1.5, 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, 0.35 + 0.65 * t);
    vec3 base = mix(uRootColor, uTipColor, t) * aLook.y;
    vec3 color = base * (ambient + uSunColor * sun * (0.55 + 0.45 * t));
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((length(toEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    vColor = color;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* GrassFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Soft discs: blob shadows and particles, from a dynamic buffer of quads.
inline constexpr const char* SoftVertex = R"(
in vec3 aPosition;
in vec3 aLocal;
in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vLocal;
out vec4 vColor;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The same discs as points, for those that face the camera: a point is one square for the
// rasteriser, where a quad is two triangles that each pay for the blocks along their diagonal.
// aLocal.x is the point's size in pixels, aLocal.y the share of the disc's radius it shows.
inline constexpr const char* SoftPointVertex = R"(
in vec3 aPosition;
in vec3 aLocal;
in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vLocal;
out vec4 vColor;
void main() {
    vLocal = vec3(0.0, aLocal.y, aLocal.z);
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    gl_PointSize = aLocal.x;
}
)";

inline constexpr const char* SoftPointDefine = "#define SOFT_POINTS 1\n";

inline constexpr const char* SoftFragment = R"(
in vec3 vLocal;  // the disc's own units, and the layers of alike discs it stands for
in vec4 vColor;
uniform float uInner;  // where the disc starts to fade, 0..1 of its radius
out vec4 fragColor;
void main() {
#ifdef SOFT_POINTS
    float r = length(gl_PointCoord * 2.0 - 1.0) * vLocal.y;
#else
    float r = length(vLocal.xy);
#endif
    float a = 1.0 - smoothstep(uInner, 1.0, r);
    if (a <= 0.0) {
        discard;
    }
    float alpha = vColor.a * a;
    if (vLocal.z > 1.5) {
        alpha = 1.0 - pow(1.0 - alpha, vLocal.z);
    }
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// A full-screen triangle, for the sky and the post pass.
inline constexpr const char* FullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* SkyFragment = R"(
in vec2 vUv;
uniform vec3 uHorizon;
uniform vec3 uTop;
out vec4 fragColor;
void main() {
    float t = clamp(vUv.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uTop, pow(t, 0.9));
    fragColor = vec4(color, 1.0);
}
)";

// The post passes read the scene image, whose colours are premultiplied by its alpha: where
// nothing was drawn it is clear, and the sky's gradient shows through there, so the sky costs no
// pass of its own.
inline constexpr const char* PostLibrary = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform float uGrey;
uniform vec3 uHorizon;
uniform vec3 uTop;
out vec4 fragColor;
// The sky is worked out once per pixel: over the few pixels a pass reads around it, its gradient
// does not change.
vec3 SkyHere() {
    return mix(uHorizon, uTop, pow(clamp(vUv.y, 0.0, 1.0), 0.9));
}
vec3 SceneAt(vec2 uv, vec3 sky) {
    vec4 scene = texture(uScene, uv);
    return scene.rgb + sky * (1.0 - scene.a);
}
vec3 Grey(vec3 color) {
    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    return mix(color, vec3(grey), clamp(uGrey, 0.0, 1.0));
}
)";

// The blurred picture, while a pop-up or a video covers the game.
inline constexpr const char* BlurFragment = R"(
uniform float uBlur;
void main() {
    // A 7x7 tent over a radius that grows with the blur amount.
    vec3 sky = SkyHere();
    vec3 sum = vec3(0.0);
    float total = 0.0;
    float radius = uBlur * 12.0;
    for (int y = -3; y <= 3; ++y) {
        for (int x = -3; x <= 3; ++x) {
            float w = (4.0 - abs(float(x))) * (4.0 - abs(float(y)));
            vec2 offset = vec2(float(x), float(y)) * (radius / 3.0) * uTexel;
            sum += SceneAt(vUv + offset, sky) * w;
            total += w;
        }
    }
    fragColor = vec4(Grey(sum / total), 1.0);
}
)";

// The sharp picture (FINISH_SMOOTH 0) or one whose edges are smoothed along their direction (1),
// found from the brightness of four diagonal neighbours (a cheap stand-in for multisampling). The
// centre and its neighbours sit on whole pixels, so they are read unfiltered; only the reads along
// an edge, which fall between pixels, are filtered. A read's brightness is its own plus the sky's
// times its clear part.
inline constexpr const char* FinishFragment = R"(
const vec3 LumaWeights = vec3(0.299, 0.587, 0.114);
vec4 TexelAt(ivec2 p, ivec2 last) {
    return texelFetch(uScene, clamp(p, ivec2(0), last), 0);
}
float LumaOf(vec4 scene, float skyLuma) {
    return dot(scene.rgb, LumaWeights) + skyLuma * (1.0 - scene.a);
}
void main() {
    ivec2 last = textureSize(uScene, 0) - 1;
    ivec2 here = clamp(ivec2(vUv / uTexel), ivec2(0), last);
    vec4 scene = texelFetch(uScene, here, 0);
    // Where the picture is covered the sky adds nothing (its share is 0), so it is worked out once
    // for every pixel: a software renderer would work out every branch anyway.
    vec3 sky = SkyHere();
#if FINISH_SMOOTH == 0
    fragColor = vec4(Grey(scene.rgb + sky * (1.0 - scene.a)), 1.0);
#else
    vec4 nw = TexelAt(here + ivec2(-1, 1), last);
    vec4 ne = TexelAt(here + ivec2(1, 1), last);
    vec4 sw = TexelAt(here + ivec2(-1, -1), last);
    vec4 se = TexelAt(here + ivec2(1, -1), last);
    float skyLuma = dot(sky, LumaWeights);
    vec3 color = scene.rgb + sky * (1.0 - scene.a);
    float lumaNw = LumaOf(nw, skyLuma);
    float lumaNe = LumaOf(ne, skyLuma);
    float lumaSw = LumaOf(sw, skyLuma);
    float lumaSe = LumaOf(se, skyLuma);
    float lumaM = dot(color, LumaWeights);
    float lumaMin = min(lumaM, min(min(lumaNw, lumaNe), min(lumaSw, lumaSe)));
    float lumaMax = max(lumaM, max(max(lumaNw, lumaNe), max(lumaSw, lumaSe)));
    // Where the contrast is low (most of the picture) the pixel stays as it is.
    if (lumaMax - lumaMin > max(0.04, lumaMax * 0.125)) {
        // Across the brightness change is the edge's normal; blur along the edge.
        vec2 dir = vec2(-((lumaNw + lumaNe) - (lumaSw + lumaSe)),
                        (lumaNw + lumaSw) - (lumaNe + lumaSe));
        float reduce = max((lumaNw + lumaNe + lumaSw + lumaSe) * 0.03125, 1.0 / 128.0);
        float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
        dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
        vec3 near = 0.5 * (SceneAt(vUv - dir * (1.0 / 6.0), sky) +
                           SceneAt(vUv + dir * (1.0 / 6.0), sky));
        vec3 far = near * 0.5 + 0.25 * (SceneAt(vUv - dir * 0.5, sky) +
                                        SceneAt(vUv + dir * 0.5, sky));
        float lumaFar = dot(far, LumaWeights);
        color = (lumaFar < lumaMin || lumaFar > lumaMax) ? near : far;
    }
    fragColor = vec4(Grey(color), 1.0);
#endif
}
)";

// 2D shapes with antialiased signed-distance edges, text and images.
inline constexpr const char* ShapeVertex = R"(
in vec2 aPosition;
in vec2 aLocal;
in vec4 aColor;
in vec4 aColor2;
in vec4 aParams0;
in vec4 aParams1;
in vec4 aExtra0;
in vec4 aExtra1;
uniform vec2 uTargetSize;
out vec2 vLocal;
out vec4 vColor;
out vec4 vColor2;
out vec4 vParams0;
out vec4 vParams1;
out vec4 vExtra0;
out vec4 vExtra1;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vColor2 = aColor2;
    vParams0 = aParams0;
    vParams1 = aParams1;
    vExtra0 = aExtra0;
    vExtra1 = aExtra1;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The fragment shader is built once for each class of shape (SHAPE_CLASS, defined before it):
// 0 rounded rectangles, ellipses and rings, 1 text and its outline, 2 images, 3 the other figures
// (segments, triangles, stars, teardrops). A renderer that runs every branch of a shader for every
// fragment (a software one) then pays only for its own class's.
inline constexpr const char* ShapeClassDefines[4] = {
    "#define SHAPE_CLASS 0\n", "#define SHAPE_CLASS 1\n", "#define SHAPE_CLASS 2\n",
    "#define SHAPE_CLASS 3\n"};
inline constexpr const char* ShapeFragment = R"(
in vec2 vLocal;
in vec4 vColor;
in vec4 vColor2;
in vec4 vParams0;  // kind, radius or thickness, softness, fill amount
in vec4 vParams1;  // half size, fill method, fill origin (+4 when counter-clockwise)
in vec4 vExtra0;   // a, b
in vec4 vExtra1;   // c, uv
uniform sampler2D uTexture;
out vec4 fragColor;

#if SHAPE_CLASS != 1
float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float EllipseDistance(vec2 p, vec2 ab) {
    ab = max(ab, vec2(1e-3));
    float k0 = length(p / ab);
    float k1 = length(p / (ab * ab));
    if (k1 < 1e-5) {
        return -min(ab.x, ab.y);
    }
    return k0 * (k0 - 1.0) / k1;
}
float SegmentDistance(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
    return length(pa - ba * h);
}
float TriangleDistance(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float StarDistance(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float TeardropDistance(vec2 p, vec2 halfSize) {
    float r1 = halfSize.x;
    float r2 = max(halfSize.x * 0.06, 0.5);
    float h = max(halfSize.y * 2.0 - r1 - r2, 1e-3);
    p.y += halfSize.y - r1;
    p.x = abs(p.x);
    float b = (r1 - r2) / h;
    float a = sqrt(max(1.0 - b * b, 0.0));
    float k = dot(p, vec2(-b, a));
    if (k < 0.0) {
        return length(p) - r1;
    }
    if (k > a * h) {
        return length(p - vec2(0.0, h)) - r2;
    }
    return dot(p, vec2(a, b)) - r1;
}
#endif

void main() {
    int kind = int(vParams0.x + 0.5);
    vec2 halfSize = vParams1.xy;
    vec2 p = vLocal;
    vec4 color = vColor;
    float alpha = 1.0;
#if SHAPE_CLASS == 1
    float soft = vParams0.z;
    if (kind == 7) {
        float coverage = texture(uTexture, vExtra1.zw).r;
        alpha = soft > 0.0 ? smoothstep(0.0, 0.6, coverage) : coverage;
    } else {
        // A glyph's soft outline: its coverage seen from eight points around it (vExtra0.z
        // pixels away, a little low), laid over each other as one layer. vExtra0.xy is the
        // texture's step per pixel.
        float clear = 1.0;
        for (int i = 0; i < 8; ++i) {
            float a = 0.78539816 * float(i);
            vec2 o = vec2(cos(a), sin(a) - 0.5) * vExtra0.z;
            vec2 q = p - o;
            if (abs(q.x) <= halfSize.x && abs(q.y) <= halfSize.y) {
                float coverage = texture(uTexture, vExtra1.zw - o * vExtra0.xy).r;
                clear *= 1.0 - smoothstep(0.0, 0.6, coverage) * color.a;
            }
        }
        color.a = 1.0 - clear;
        if (kind == 10) {
            // The glyph itself (its colour in vColor2) over its outline, blended here as the
            // two quads would have been one after the other.
            float fill = 0.0;
            if (abs(p.x) <= halfSize.x && abs(p.y) <= halfSize.y) {
                fill = texture(uTexture, vExtra1.zw).r * vColor2.a;
            }
            float both = fill + color.a * (1.0 - fill);
            if (both > 0.0) {
                color.rgb = (vColor2.rgb * fill + color.rgb * color.a * (1.0 - fill)) / both;
            }
            color.a = both;
        }
        alpha = color.a > 0.0 ? 1.0 : 0.0;
    }
#else
    float d = 0.0;
    if (vColor2.a >= 0.0) {
        float t = clamp(p.y / max(halfSize.y * 2.0, 1e-3) + 0.5, 0.0, 1.0);
        color = mix(vColor2, vColor, t);
    }
    float pixel = max(length(fwidth(p)) * 0.70710678, 1e-4);
    float soft = vParams0.z;
#if SHAPE_CLASS == 2
    color *= texture(uTexture, vExtra1.zw);
    d = RoundBox(p, halfSize, min(vParams0.y, min(halfSize.x, halfSize.y)));
#else
#if SHAPE_CLASS == 0
    if (kind == 0) {
        d = RoundBox(p, halfSize, min(vParams0.y, min(halfSize.x, halfSize.y)));
    } else if (kind == 1) {
        d = EllipseDistance(p, halfSize);
    } else {
        float t = vParams0.y;
        d = abs(EllipseDistance(p, halfSize - vec2(t * 0.5))) - t * 0.5;
    }
#else
    if (kind == 3) {
        d = SegmentDistance(p, vExtra0.xy, vExtra0.zw) - vParams0.y * 0.5;
    } else if (kind == 4) {
        d = TriangleDistance(p, vExtra0.xy, vExtra0.zw, vExtra1.xy) - vParams0.y;
    } else if (kind == 5) {
        d = StarDistance(p, halfSize.x, vParams0.y);
    } else {
        d = TeardropDistance(p, halfSize);
    }
#endif
#endif
    alpha = clamp(0.5 - d / (pixel + soft), 0.0, 1.0);
    // The filled part of the shape.
    int method = int(vParams1.z + 0.5);
    float amount = vParams0.w;
    if (method != 0) {
        float origin = mod(vParams1.w, 4.0);
        bool isClockwise = vParams1.w < 3.5;
        vec2 unit = p / max(halfSize * 2.0, vec2(1e-3)) + 0.5;
        float shown = 1.0;
        if (method == 1) {
            float x = origin > 0.5 ? 1.0 - unit.x : unit.x;
            shown = step(x, amount);
        } else if (method == 2) {
            float y = origin > 0.5 ? 1.0 - unit.y : unit.y;
            shown = step(y, amount);
        } else {
            float start = origin < 0.5 ? -1.5707963 : (origin < 1.5 ? 0.0 : (origin < 2.5 ? 1.5707963 : 3.1415926));
            float angle = atan(p.y, p.x);
            float delta = isClockwise ? start - angle : angle - start;
            delta = mod(delta + 12.5663706, 6.2831853);
            shown = amount >= 0.9999 ? 1.0 : step(delta, amount * 6.2831853);
        }
        alpha *= shown;
    }
#endif
    if (alpha <= 0.0) {
        discard;
    }
    fragColor = vec4(color.rgb, color.a * alpha);
}
)";

}  // namespace ShaderSources
