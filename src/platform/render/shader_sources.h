/*
 * Holds the GLSL text for three kinds of drawing: instanced meshes, the shadow pass and ready-made
 * vertex streams. A vertex and a fragment body work together only if their v_ variables match in
 * name and type. Mesh fragments multiply by slot 0, add slot 1 and then fade to grey by slot 2;
 * the lit ones do the last two steps in finish(), after shade(). The interface fragment tells
 * glyphs from pictures by the u coordinate: 16.25 is past the threshold of 8, so the font is read
 * at 0.25.
 */
#pragma once
// GLSL bodies of the built-in shaders. The GL backend prefixes each with the version line
// and precision statements of the context it runs on (desktop 3.3 core or ES 3.0).
//
// Mesh vertex inputs: 0 position, 1 normal, 2 uv; per instance 3..6 the model matrix and
// 7..9 three vec4 slots of per-instance properties. Stream vertex inputs (particles and
// canvases): 0 position, 1 uv, 2 colour.

namespace gridlock::shader_sources {

// Normals go through the inverse transpose so that they stay perpendicular under uneven scaling:
// with a scale of (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0). The length is not kept, so
// shade() normalises again. The slots are equal for all vertices of an instance, so interpolation
// leaves them unchanged. v_shadow is divided by w in shadowFactor() and compared with 0..1, so
// u_shadowMatrix must already map clip space's -1..1 to that range.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_slot0;
layout(location = 8) in vec4 i_slot1;
layout(location = 9) in vec4 i_slot2;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadow;
out vec4 v_slot0;
out vec4 v_slot1;
out vec4 v_slot2;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = transpose(inverse(mat3(model))) * a_normal;
    v_uv = a_uv;
    v_shadow = u_shadowMatrix * world;
    v_slot0 = i_slot0;
    v_slot1 = i_slot1;
    v_slot2 = i_slot2;
    gl_Position = u_viewProj * world;
}
)";

// Shared lighting: Lambert with a soft specular, the directional light's shadow map sampled
// with a small percentage-closer filter.
inline constexpr const char* kLighting = R"(
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform int u_shadowsOn;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
uniform sampler2DShadow u_shadowMap;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadow;
in vec4 v_slot0;
in vec4 v_slot1;
in vec4 v_slot2;
out vec4 fragColor;
float shadowFactor(float ndl) {
    if (u_shadowsOn == 0) return 1.0;
    vec3 p = v_shadow.xyz / v_shadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - ndl);
    // Four bilinear-filtered taps half a texel apart: a 4 x 4 texel soft edge.
    float lit = 0.0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            lit += texture(u_shadowMap, vec3(p.xy + (vec2(float(x), float(y)) - 0.5) * u_shadowTexel, p.z - bias));
    return mix(1.0, lit * 0.25, u_shadowStrength);
}
vec3 shade(vec3 base, float gloss) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -normalize(u_lightDir);
    float ndl = max(dot(n, l), 0.0);
    float sh = ndl > 0.0 ? shadowFactor(ndl) : 1.0;
    vec3 v = normalize(u_cameraPos - v_world);
    vec3 h = normalize(l + v);
    float shine = gloss * pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * step(0.0, ndl);
    return base * (u_ambient + u_lightColor * ndl * sh) + u_lightColor * shine * sh * 0.35;
}
vec3 finish(vec3 color) {
    color += v_slot1.rgb;
    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    return mix(color, vec3(grey), clamp(v_slot2.x, 0.0, 1.0));
}
)";

// GLSL itself has no such #include, so that line is a marker which must be replaced by the text of
// kLighting before compiling; shade(), finish() and the inputs come from there. _Glossiness sets
// both strength and tightness of the highlight: 0.5 gives the exponent 52, halfway from 8 to 96.
// In the shadow filter, two lit taps of four at strength 0.6 give mix(1, 0.5, 0.6) = 0.7. Points
// outside the shadow map count as fully lit.
inline constexpr const char* kLitFragment = R"(
#include lighting
uniform sampler2D _MainTex;
uniform float _Glossiness;
void main() {
    vec4 base = v_slot0 * texture(_MainTex, v_uv);
    fragColor = vec4(finish(shade(base.rgb, _Glossiness)), base.a);
}
)";

// Tiling scales before it shifts: with _Tiling (4, 2, 0.5, 0), uv (1, 1) samples (4.5, 2), which
// needs a texture that repeats. The red channel m picks ground (0) or line (1) within each look,
// and only then are the two looks blended. Slot 0 tints lines and ground alike. A gloss of 0
// removes the highlight, and the output alpha is fixed at 1, so slot 0's alpha has no effect.
inline constexpr const char* kPatternFragment = R"(
#include lighting
uniform vec4 _Tiling;
uniform float _BlendCoef;
uniform vec4 _ColorA;
uniform vec4 _LineColorA;
uniform vec4 _ColorB;
uniform vec4 _LineColorB;
uniform sampler2D _PatternTex;
void main() {
    float m = texture(_PatternTex, v_uv * _Tiling.xy + _Tiling.zw).r;
    vec3 first = mix(_ColorA.rgb, _LineColorA.rgb, m);
    vec3 second = mix(_ColorB.rgb, _LineColorB.rgb, m);
    vec3 base = mix(first, second, clamp(_BlendCoef, 0.0, 1.0)) * v_slot0.rgb;
    fragColor = vec4(finish(shade(base, 0.0)), 1.0);
}
)";

// Repeats the sums of finish() because kLighting is not included here; change both together or lit
// and unlit objects will grey differently. Pure red at grey amount 0.5 becomes about (0.65, 0.15,
// 0.15).
inline constexpr const char* kUnlitFragment = R"(
uniform sampler2D _MainTex;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadow;
in vec4 v_slot0;
in vec4 v_slot1;
in vec4 v_slot2;
out vec4 fragColor;
void main() {
    vec4 c = v_slot0 * texture(_MainTex, v_uv);
    vec3 color = c.rgb + v_slot1.rgb;
    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(color, vec3(grey), clamp(v_slot2.x, 0.0, 1.0)), c.a);
}
)";

// Uses the same locations as kMeshVertex for position and model matrix, so the same mesh and
// instance buffers fit. u_viewProj must be the light's matrix here, the one u_shadowMatrix is
// based on, or shadows will not line up with their casters.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
uniform mat4 u_viewProj;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_viewProj * model * vec4(a_position, 1.0);
}
)";

// Samples no texture and discards nothing, so see-through texels of a caster still throw a solid
// shadow.
inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// There is no model matrix: positions must arrive already in the space that u_viewProj expects.
// Locations 1 and 2 mean uv and colour here, not normal and uv, so mesh buffers do not fit.
inline constexpr const char* kStreamVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// The vertex colour multiplies the texel, alpha included; a plain white texture therefore shows
// the vertex colour itself.
inline constexpr const char* kStreamFragment = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color * texture(u_texture, v_uv); }
)";

// Pictures and glyphs in one pass: glyph vertices carry their atlas uv shifted right by 16
// (kTextUvOffset). Glyphs are signed distance fields, 0.5 on the outline, sharp at any size.
inline constexpr const char* kInterfaceFragment = R"(
uniform sampler2D u_texture;
uniform sampler2D u_font;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    float text = step(8.0, v_uv.x);
    vec2 uv = v_uv - vec2(16.0 * text, 0.0);
    vec4 picture = texture(u_texture, uv);
    float d = texture(u_font, uv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    vec4 glyph = vec4(1.0, 1.0, 1.0, smoothstep(0.5 - w, 0.5 + w, d));
    fragColor = v_color * mix(picture, glyph, text);
}
)";

}  // namespace gridlock::shader_sources
