/*
 * Turns laid-out UI items and debug widgets into entries of a VectorDrawList, and separately works
 * out the triangles that cover a rounded box or an ellipse. UI items are handled in the order
 * given: each appends its shapes, then those same shapes are clipped or dropped, and a mesh window
 * may be noted at that point of the list. The debug widgets go through the same list but flip
 * their y coordinate first. The triangle cover touches no draw list and writes only corner
 * positions relative to the shape's centre.
 */
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderTexture.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// A fill method without a counterpart here becomes None.
FillMethod ToFill(Image::FillMethod method) {
    switch (method) {
        case Image::FillMethod::Horizontal:
            return FillMethod::Horizontal;
        case Image::FillMethod::Vertical:
            return FillMethod::Vertical;
        case Image::FillMethod::Radial360:
            return FillMethod::Radial;
        default:
            return FillMethod::None;
    }
}

// Needs a non-null item.image, which AppendUi checks before calling. A texture takes precedence
// over the drawn shape, and a rectangle without area adds nothing.
void AppendImage(const UiDrawItem& item, VectorDrawList& out) {
    const Image& image = *item.image;
    const glm::vec4 color = image.color * item.tint;
    const glm::vec2 center = item.screenRect.Center();
    const glm::vec2 size = item.screenRect.Size();
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    VectorShape shape;
    shape.center = center;
    shape.size = size;
    shape.color = color;
    shape.fillMethod = ToFill(image.fillMethod);
    shape.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    shape.fillOrigin = image.fillOrigin;
    shape.isFillClockwise = image.isFillClockwise;
    // An id of zero or more wins over the sprite name, which is looked up only when the id is
    // negative and the name is not empty. If the result is still negative, the image falls back to
    // its vector shape below.
    const int textureId = image.textureId >= 0 || image.sprite.empty()
                              ? image.textureId
                              : RenderTexture::FindByName(image.sprite);
    if (textureId >= 0) {
        shape.kind = VectorShape::Kind::Image;
        shape.textureId = textureId;
        // RoundedRect is the one shape setting that alters a textured image; with Circle or Ring
        // the texture still fills the whole rectangle.
        if (image.shape == Image::ImageShape::RoundedRect) {
            shape.cornerRadius = image.cornerRadius * item.screenScale;
        }
        out.Add(shape);
        return;
    }
    // Circles, rings and icons take the shorter side so that they are not stretched: in a 200 by
    // 80 rectangle a circle is 80 across, centred.
    const float side = std::min(size.x, size.y);
    switch (image.shape) {
        case Image::ImageShape::Rect:
            shape.kind = VectorShape::Kind::RoundedRect;
            break;
        case Image::ImageShape::RoundedRect:
            shape.kind = VectorShape::Kind::RoundedRect;
            shape.cornerRadius = image.cornerRadius * item.screenScale;
            break;
        case Image::ImageShape::Circle:
            shape.kind = VectorShape::Kind::Ellipse;
            shape.size = glm::vec2(side);
            break;
        case Image::ImageShape::Ring:
            shape.kind = VectorShape::Kind::Ring;
            shape.size = glm::vec2(side);
            // The ring's thickness is a share of its radius: 0.25 on a side of 80 gives 10, and 1
            // reaches the centre.
            shape.thickness = std::clamp(image.ringThickness, 0.0f, 1.0f) * side * 0.5f;
            break;
        case Image::ImageShape::Icon:
            // The icon call adds to the list itself, so the shape prepared above is dropped, its
            // fill settings included.
            out.Icon(image.iconName, center, side, color);
            return;
    }
    out.Add(shape);
}

TextAlign ToAlign(Text::TextAlign align) {
    switch (align) {
        case Text::TextAlign::Left:
            return TextAlign::Left;
        case Text::TextAlign::Right:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}

TextVerticalAlign ToVertical(Text::VerticalAlign align) {
    switch (align) {
        case Text::VerticalAlign::Top:
            return TextVerticalAlign::Top;
        case Text::VerticalAlign::Bottom:
            return TextVerticalAlign::Bottom;
        default:
            return TextVerticalAlign::Middle;
    }
}

// Needs a non-null item.text. The shape out.Text returns is completed through its reference before
// anything else is added to the list.
void AppendText(const UiDrawItem& item, VectorDrawList& out) {
    const Text& text = *item.text;
    const std::string shown = text.GetDisplayText();
    if (shown.empty()) {
        return;
    }
    VectorShape& shape =
        out.Text(shown, item.screenRect.Center(), item.screenRect.Size(),
                 text.fontSize * item.screenScale, text.color * item.tint, ToAlign(text.alignment));
    shape.verticalAlign = ToVertical(text.verticalAlignment);
    shape.isBold = text.isBold;
    if (text.outlineWidth > 0.0f) {
        // The outline takes only the tint's alpha, so it fades with the item but keeps its own
        // hue: an outline alpha of 0.8 under a tint alpha of 0.5 becomes 0.4.
        shape.outlineColor = text.outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, item.tint.a);
        shape.thickness = text.outlineWidth * item.screenScale;
    }
}

}  // namespace

void UiPainter::AppendUi(const std::vector<UiDrawItem>& items, VectorDrawList& out) {
    for (const UiDrawItem& item : items) {
        // Marks where this item's shapes begin, since an item may add none; the clipping below
        // works from here to the end of the list and leaves earlier items alone.
        const std::size_t first = out.shapes.size();
        if (item.kind == UiDrawItem::Kind::Image && item.image != nullptr) {
            AppendImage(item, out);
        } else if (item.kind == UiDrawItem::Kind::Text && item.text != nullptr) {
            AppendText(item, out);
        }
        glm::vec4 shown{item.screenRect.x, item.screenRect.y,
                        item.screenRect.x + item.screenRect.width,
                        item.screenRect.y + item.screenRect.height};
        if (item.isClipped) {
            const Rect& c = item.clipRect;
            const Rect& r = item.screenRect;
            // Rectangles that merely touch count as apart: with a clip from 100 to 150, an item
            // starting at 150 is dropped. The continue also keeps a hidden image from opening a
            // mesh window.
            if (c.width <= 0.0f || c.height <= 0.0f || r.x >= c.x + c.width ||
                r.x + r.width <= c.x || r.y >= c.y + c.height || r.y + r.height <= c.y) {
                out.shapes.resize(first);  // cut away entirely
                continue;
            }
            for (std::size_t i = first; i < out.shapes.size(); ++i) {
                // Stored as minimum and maximum corners, not as a corner and a size.
                out.shapes[i].clipRect = {c.x, c.y, c.x + c.width, c.y + c.height};
            }
            shown = {std::max(shown.x, c.x), std::max(shown.y, c.y),
                     std::min(shown.z, c.x + c.width), std::min(shown.w, c.y + c.height)};
        }
        if (item.kind == UiDrawItem::Kind::Image && item.image != nullptr &&
            item.image->letsRaisedMeshesThrough) {
            // The index is the list's length after the image's own shapes, so the window falls
            // between them and the next item's: an image that is shape 4 records 5. The area is
            // the part left after clipping.
            out.meshWindows.push_back({out.shapes.size(), shown});
        }
    }
}

void UiPainter::AppendDebugGui(const DebugGui& gui, float screenHeight, VectorDrawList& out) {
    constexpr float FontSize = 15.0f;
    for (const DebugGui::Item& item : gui.GetItems()) {
        const DebugGui::Rect& r = item.rect;
        // The widgets measure y from the opposite edge of the screen: on a height of 1080, a
        // rectangle at y 20 and 30 high has its centre at 1045.
        const glm::vec2 center{r.x + r.width * 0.5f, screenHeight - r.y - r.height * 0.5f};
        const glm::vec2 size{r.width, r.height};
        switch (item.kind) {
            case DebugGui::Item::Kind::Box: {
                out.Rect(center, size, {0.05f, 0.08f, 0.15f, 0.72f}, 6.0f);
                VectorShape& title = out.Text(item.text, center, size - glm::vec2(8.0f, 6.0f),
                                              FontSize, glm::vec4(1.0f));
                title.verticalAlign = TextVerticalAlign::Top;
                break;
            }
            case DebugGui::Item::Kind::Button:
                out.Rect(center, size, {0.85f, 0.9f, 1.0f, 0.92f}, 6.0f);
                out.Text(item.text, center, size, FontSize, {0.08f, 0.1f, 0.2f, 1.0f});
                break;
            case DebugGui::Item::Kind::Label: {
                VectorShape& label =
                    out.Text(item.text, center, size, FontSize, glm::vec4(1.0f), TextAlign::Left);
                // A label has no panel behind it, so a dark outline keeps the white text apart
                // from a bright picture.
                label.outlineColor = {0.0f, 0.0f, 0.0f, 0.8f};
                label.thickness = 1.0f;
                break;
            }
            case DebugGui::Item::Kind::Toggle: {
                // A check box at the left of the rectangle, the caption beside it.
                const float box = std::min(r.height, 20.0f);
                const glm::vec2 boxCenter{r.x + box * 0.5f, center.y};
                out.Rect(boxCenter, glm::vec2(box), {0.85f, 0.9f, 1.0f, 0.92f}, 3.0f);
                if (item.value > 0.5f) {
                    out.Rect(boxCenter, glm::vec2(box * 0.6f), {0.12f, 0.55f, 0.3f, 1.0f}, 2.0f);
                }
                // Moving the centre by half the gap and narrowing by the whole gap shifts only the
                // left edge. In a rectangle 200 wide and 30 high the box is 20, the gap 26, and
                // the caption runs from 26 to 200.
                const float gap = box + 6.0f;
                VectorShape& caption = out.Text(item.text, {center.x + gap * 0.5f, center.y},
                                                {std::max(r.width - gap, 1.0f), r.height}, FontSize,
                                                glm::vec4(1.0f), TextAlign::Left);
                caption.outlineColor = {0.0f, 0.0f, 0.0f, 0.8f};
                caption.thickness = 1.0f;
                break;
            }
            case DebugGui::Item::Kind::Slider: {
                // A track across the rectangle and a thumb at the value.
                const float thumb = std::min(r.height, 18.0f);
                out.Rect(center, {r.width, 6.0f}, {0.05f, 0.08f, 0.15f, 0.72f}, 3.0f);
                const float t = std::clamp(item.value, 0.0f, 1.0f);
                // The thumb's own width is taken off so that it stays inside the track at both
                // ends. With a width of 200 and a thumb of 18 the travel is 182, and a value of
                // 0.5 puts the centre at 100.
                const float travel = std::max(r.width - thumb, 0.0f);
                const glm::vec2 thumbCenter{r.x + thumb * 0.5f + travel * t, center.y};
                out.Rect(thumbCenter, glm::vec2(thumb), {0.85f, 0.9f, 1.0f, 0.95f}, thumb * 0.3f);
                break;
            }
        }
    }
}

// Appends either a plain rectangle (6 corners) or an octagon in three bands (18 corners),
// whichever is estimated to touch fewer blocks. A null centre is allowed and only means the seams
// are not aligned to the pixel grid.
void UiPainter::CoverTriangles(bool isEllipse, glm::vec2 halfSize, float cornerRadius, float margin,
                               const glm::vec2* centre, std::vector<glm::vec2>& out) {
    // The bands run across the shape's short side, so the diagonals inside them stay short; a
    // wide shape is worked out on its side and turned back.
    const bool isWide = halfSize.x > halfSize.y;
    // Swapping x and y is its own inverse, so the same function turns the shape on its side and
    // back. From the next line on, halfSize.x is the shorter half.
    const auto turn = [isWide](glm::vec2 p) { return isWide ? glm::vec2(p.y, p.x) : p; };
    halfSize = turn(halfSize);
    glm::vec2 turnedCentre{0.0f};
    if (centre != nullptr) {
        turnedCentre = turn(*centre);
    }
    const glm::vec2 extent = halfSize + glm::vec2(margin);
    // How far the shape (grown by the margin) reaches along the diagonal: the corner triangles
    // with legs `cut` beyond that line are never shaded.
    float reach = 0.0f;
    if (isEllipse) {
        // The shader's distance to an ellipse is close to the true one near its edge; half a
        // pixel more keeps clear of the difference.
        reach =
            std::sqrt((halfSize.x * halfSize.x + halfSize.y * halfSize.y) * 0.5f) + margin + 0.5f;
    } else {
        // Along the diagonal the farthest point is the corner arc's centre plus its radius, which
        // is limited to the shorter half side.
        const float r = std::clamp(cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
        reach = (halfSize.x - r + halfSize.y - r) * 0.70710678f + r + margin;
    }
    // The diagonal line meets the box's edges where x + y is reach times the root of two; what
    // remains of the box beyond it is the leg.
    float cut = extent.x + extent.y - reach * 1.41421356f;
    // With the leg at most extent.x, the shorter half, the two cuts on one edge cannot cross, nor
    // can the lower and upper seams.
    cut = std::min(cut, extent.x);
    // The rasteriser pays for each 4x4 block a triangle touches: the four corners save about
    // cut^2 / 8 blocks, the two diagonals across the bands about (width + cut) / 2.
    const float width = 2.0f * extent.x;
    // This is cut^2 / 8 against (width + cut) / 2, multiplied out. For circles with a margin of 1,
    // a radius of 20 gives a cut of 12.3 and 151 < 217, so the square is used; a radius of 40
    // gives 24.0 and 577 > 424, so the corners are cut.
    if (cut <= 0.0f || cut * cut < 4.0f * (width + cut)) {
        const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            out.push_back(c * turn(extent));
        }
        return;
    }
    // The bands' legs shrink to put the seams on 4-pixel rows (or columns): a shorter leg cuts
    // less.
    float low = cut;
    float high = cut;
    if (centre != nullptr) {
        const float bottom = turnedCentre.y - extent.y;
        const float top = turnedCentre.y + extent.y;
        // Rounding goes towards the outer edge, so the legs never exceed cut and the shape stays
        // covered. With a centre at 100, an extent of 41 and a cut of 24, the seams at 83 and 117
        // move to 80 and 120, making both legs 21. Where no multiple of 4 lies in between, the leg
        // becomes 0.
        low = std::max(0.0f, std::floor((bottom + cut) / 4.0f) * 4.0f - bottom);
        high = std::max(0.0f, top - std::ceil((top - cut) / 4.0f) * 4.0f);
    }
    // The octagon's corners run counter-clockwise from the left end of the bottom edge, with x to
    // the right and y up; the index triples below depend on this order.
    const glm::vec2 v[8] = {{-extent.x + cut, -extent.y}, {extent.x - cut, -extent.y},
                            {extent.x, -extent.y + low},  {extent.x, extent.y - high},
                            {extent.x - cut, extent.y},   {-extent.x + cut, extent.y},
                            {-extent.x, extent.y - high}, {-extent.x, -extent.y + low}};
    // A band below, the middle and a band above; turned, the winding is kept.
    const int triangles[6][3] = {{7, 0, 1}, {7, 1, 2}, {7, 2, 3}, {7, 3, 6}, {6, 3, 4}, {6, 4, 5}};
    for (const auto& t : triangles) {
        out.push_back(turn(v[t[0]]));
        // The swap of x and y mirrors each triangle, which reverses its winding; exchanging the
        // second and third corners reverses it again.
        out.push_back(turn(v[t[isWide ? 2 : 1]]));
        out.push_back(turn(v[t[isWide ? 1 : 2]]));
    }
}
