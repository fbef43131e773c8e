// The bending of one grass blade, written once in the common subset of C++ (with glm) and GLSL
// 3.30 / GLSL ES 3.00. GrassBend.cpp compiles it as C++ and also keeps it as text for the shader.
// Keep to what both languages read the same way: float literals with an f, no swizzles, no
// overloads, no implicit int to float conversions. Comments inside the macro do not reach the
// shader, and the declarations in GrassBend.h must match.
//
// Units: world units; an actor is a sphere (x, y, z centre, w radius) drawn out into a capsule
// back to where its trail starts (x, y, z), narrower and weaker there; a blade stands on its root
// with a height; wind is (x, z) direction times strength as a share of the height, then speed and
// the wave number along the wind.
PLINKWELL_GRASS_SHARED(

    const int GrassMaxActors = 32;

    vec2 GrassActorPush(vec3 root, float height, vec4 actor, vec4 trail) {
        vec2 head = vec2(actor.x, actor.z);
        vec2 tail = vec2(trail.x, trail.z);
        vec2 along = head - tail;
        float span = dot(along, along);
        float s = span > 0.000001f
                      ? clamp(dot(vec2(root.x, root.z) - tail, along) / span, 0.0f, 1.0f)
                      : 1.0f;
        vec3 centre = mix(vec3(trail.x, trail.y, trail.z), vec3(actor.x, actor.y, actor.z), s);
        float reach = max(actor.w * (0.7f + 0.3f * s), 0.001f);
        vec2 away = vec2(root.x - centre.x, root.z - centre.z);
        float dist = length(away);
        float near = 1.0f - smoothstep(0.0f, reach, dist);
        float gap = max(centre.y - reach - (root.y + height), root.y - (centre.y + reach));
        float level = 1.0f - smoothstep(0.0f, reach * 0.5f, gap);
        float weight = 0.45f + 0.55f * s;
        return away * (near * level * weight * height * 1.2f / max(dist, 0.0001f));
    }

    vec2 GrassWind(vec3 root, float height, float phase, float time, vec4 wind) {
        float along = root.x * wind.x + root.z * wind.y;
        float wave = sin(time * wind.z + phase + along * wind.w);
        float flutter = sin(time * wind.z * 2.3f + phase * 1.7f);
        return vec2(wind.x, wind.y) * (height * (0.55f + 0.35f * wave + 0.1f * flutter));
    }

    vec2 GrassBend(vec3 root, float height, float phase, float time, vec4 wind,
                   vec4 actors[GrassMaxActors], vec4 trails[GrassMaxActors], int actorCount) {
        vec2 bend = GrassWind(root, height, phase, time, wind);
        for (int i = 0; i < actorCount; ++i) {
            bend += GrassActorPush(root, height, actors[i], trails[i]);
        }
        return bend;
    }

    vec3 GrassBladePoint(vec3 root, float height, vec2 bend, float t) {
        float lean = length(bend);
        vec2 tip = bend * min(1.0f, height * 0.92f / max(lean, 0.0001f));
        float rise = sqrt(max(height * height - dot(tip, tip), 0.0f));
        float curve = t * t;
        return vec3(root.x + tip.x * curve, root.y + rise * t, root.z + tip.y * curve);
    }

)
