/*
 * Keeps the list of render texture descriptions, looked up by id or name; no GPU work happens
 * here. The two still variants build on Create and then fill in the entry it appended.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

std::vector<RenderTexture::Info> RenderTexture::textures;
int RenderTexture::lastId = 0;

int RenderTexture::Create(int width, int height, std::string name) {
    Info info;
    // Ids start at 1 and are not reused, even after ReleaseAll, so an old id cannot find a newer
    // texture.
    info.id = ++lastId;
    info.width = std::clamp(width, 1, 4096);
    info.height = std::clamp(height, 1, 4096);
    info.name = std::move(name);
    textures.push_back(std::move(info));
    return lastId;
}

int RenderTexture::CreateStill(int width, int height, std::string clipName, float atTime) {
    // The name is copied here because clipName is moved from on the next line.
    const int id = Create(width, height, clipName);
    textures.back().stillClip = std::move(clipName);
    textures.back().stillTime = atTime;
    return id;
}

int RenderTexture::CreateStillScene(int width, int height, std::string name,
                                    std::function<void(Scene&)> build, glm::vec4 waitingColor) {
    const int id = Create(width, height, std::move(name));
    textures.back().stillScene = std::move(build);
    textures.back().clearColor = waitingColor;
    return id;
}

// The pointer goes into the vector: a later Create or Release may invalidate it.
const RenderTexture::Info* RenderTexture::Find(int id) {
    for (const Info& info : textures) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}

int RenderTexture::FindByName(const std::string& name) {
    for (const Info& info : textures) {
        // With duplicate names the oldest entry wins.
        if (info.name == name) {
            return info.id;
        }
    }
    return -1;
}

void RenderTexture::Release(int id) {
    std::erase_if(textures, [id](const Info& info) { return info.id == id; });
}

const std::vector<RenderTexture::Info>& RenderTexture::All() {
    return textures;
}

void RenderTexture::ReleaseAll() {
    textures.clear();
}
