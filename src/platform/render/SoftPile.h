// Soft blobs of one colour that lie nearly on one another (the shadows of a queue of droplets a
// few centimetres apart), gathered into piles drawn as one blob each: a pile's blob stands for its
// layers, the shader covering with 1 - (1 - alpha * fade)^layers what its blobs covered one over
// another. Blobs of one colour blend the same in any order, so a pile may be drawn where its first
// blob was; a rasteriser that pays per block each blob touches pays once a pile.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

class SoftPile {
public:
    struct Blob {
        glm::vec3 centre{0.0f};  // in the world
        glm::vec2 radii{1.0f};
        glm::vec4 color{1.0f};
    };
    struct Pile {
        glm::vec3 centre{0.0f};
        glm::vec2 radii{1.0f};
        // The colour, with the alpha of each layer: together the layers cover as the blobs did
        // where they all cover fully.
        glm::vec4 color{1.0f};
        float layers = 1.0f;
    };

    // Gathers the blobs into piles, in the order of their first blobs: a blob joins the first
    // pile whose first blob has its colour and lies within `tolerance` of its smaller radius of
    // it, in each axis of the centre and in each radius. Alone, a blob is its own pile, unchanged.
    static void Gather(const std::vector<Blob>& blobs, float tolerance, std::vector<Pile>& out);
};
