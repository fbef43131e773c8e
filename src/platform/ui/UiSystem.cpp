/*
 * Walks the scene's shown canvases, and uses that one walk for drawing, hit-testing and finding
 * widgets by name, so they agree on what is shown and in what order. A touch goes from
 * BuildHitList to TopmostAt, which picks the frontmost graphic, and on to OwnerOf, which climbs to
 * the widget that takes it. ProcessTouches keeps that widget in a Press per finger between calls,
 * and later phases of the touch go to it, whatever lies under the finger by then.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {
UiSystem* current = nullptr;

using Frame = RectTransform::Frame;

// Parents are visited before their children, and siblings in child order, so a later visit lies
// nearer the front. An object without a RectTransform hands its parent's frame on unchanged, and
// its children are laid out as if it were not there.
template <class Visit>
void WalkObject(GameObject& object, const Frame& frame, RectTransform* rect, Visit& visit) {
    visit(object, frame, rect);
    for (Transform* childTransform : object.transform.GetChildren()) {
        GameObject& child = childTransform->GetGameObject();
        if (!child.IsActiveSelf() || child.IsDestroyed()) {
            continue;
        }
        // A canvas that sorts itself is walked as a root of its own.
        const Canvas* childCanvas = child.GetComponent<Canvas>();
        if (childCanvas != nullptr && childCanvas->overrideSorting &&
            childCanvas->IsActiveAndEnabled()) {
            continue;
        }
        RectTransform* childRect = child.GetComponent<RectTransform>();
        WalkObject(child, childRect != nullptr ? childRect->LayoutIn(frame) : frame, childRect,
                   visit);
    }
}

// Visits every shown object under the scene's enabled canvases in draw order, back to front, with
// its frame and its RectTransform (null for an object that is not laid out).
template <class Visit>
void WalkShown(Scene& scene, Visit&& visit) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Canvas::GetEnabledCanvases()) {
        if (&canvas->GetScene() == &scene && !canvas->GetGameObject().IsDestroyed() &&
            canvas->IsSortingRoot()) {
            roots.push_back(canvas);
        }
    }
    // The sort is stable so that canvases with equal sortingOrder keep the order in which
    // GetEnabledCanvases lists them.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* canvas : roots) {
        GameObject& object = canvas->GetGameObject();
        RectTransform* rect = object.GetComponent<RectTransform>();
        WalkObject(object, RectTransform::FrameOf(object), rect, visit);
    }
}

// The smaller axis decides, so fonts and outlines do not outgrow a squeezed rectangle: an object
// scale of 2 by 1 at a screen scale of 0.5 gives min(1, 0.5) = 0.5.
float ItemScale(const Frame& frame) {
    const glm::vec2 screenScale = RectTransform::CanvasToScreenScale();
    return std::min(frame.scale.x * screenScale.x, frame.scale.y * screenScale.y);
}

// Spans 0 to 100 and 60 to 160 meet at 60 with width 40. Rectangles that do not meet would get a
// negative size, so it is held at zero.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The rectangle inside every enabled RectMask on `object` or above it (pixels); false when no
// mask is there.
bool MaskedRect(const GameObject& object, Rect& clip) {
    bool isClipped = false;
    for (const Transform* t = &object.transform; t != nullptr; t = t->GetParent()) {
        const GameObject& holder = t->GetGameObject();
        const RectMask* mask = holder.GetComponent<RectMask>();
        const RectTransform* maskRect = holder.GetComponent<RectTransform>();
        if (mask == nullptr || maskRect == nullptr || !mask->IsActiveAndEnabled()) {
            continue;
        }
        const Rect r = maskRect->GetScreenRect();
        // The first mask sets the clip outright, as there is nothing to cut against yet, and later
        // ones narrow it. Masks that do not overlap leave a zero size with a true result: cut to
        // nothing, not unclipped.
        clip = isClipped ? Intersect(clip, r) : r;
        isClipped = true;
    }
    return isClipped;
}

// The object pointer is plain, so a list is good only until the interface changes; ProcessTouches
// rebuilds its own after a click.
struct HitTarget {
    Rect screenRect;
    GameObject* object;
};

struct HitList {
    std::vector<HitTarget> targets;  // back to front
    std::vector<Dropdown*> expandedDropdowns;
};

// Takes the same ShownRectIn and mask cut as CollectDrawList, so a touch lands where the graphic
// is drawn. Only images and texts with raycastTarget become targets; a widget needs one on its
// object or below it to be touched.
HitList BuildHitList(Scene& scene) {
    HitList list;
    WalkShown(scene, [&list](GameObject& object, const Frame& frame, RectTransform* rect) {
        for (const auto& component : object.GetComponents()) {
            if (!component->IsActiveAndEnabled()) {
                continue;
            }
            Component* c = component.get();
            bool isTarget = false;
            if (const auto* image = dynamic_cast<const Image*>(c)) {
                isTarget = image->raycastTarget;
            } else if (const auto* text = dynamic_cast<const Text*>(c)) {
                isTarget = text->raycastTarget;
            } else if (auto* dropdown = dynamic_cast<Dropdown*>(c)) {
                if (dropdown->IsExpanded()) {
                    list.expandedDropdowns.push_back(dropdown);
                }
            }
            if (isTarget && rect != nullptr) {
                Rect screenRect = RectTransform::CanvasToScreen(rect->ShownRectIn(frame));
                Rect clip;
                if (MaskedRect(object, clip)) {
                    screenRect = Intersect(screenRect, clip);
                    if (screenRect.width <= 0.0f || screenRect.height <= 0.0f) {
                        continue;  // cut away by its mask
                    }
                }
                list.targets.push_back({screenRect, &object});
            }
        }
    });
    return list;
}

// Targets run back to front, so searching from the end finds the one drawn last, on top.
GameObject* TopmostAt(const HitList& list, glm::vec2 screenPoint) {
    for (auto it = list.targets.rbegin(); it != list.targets.rend(); ++it) {
        if (it->screenRect.Contains(screenPoint)) {
            return it->object;
        }
    }
    return nullptr;
}

// The widget that takes a touch on this object: the nearest enabled one on it or above it.
Selectable* OwnerOf(GameObject* object) {
    for (Transform* t = object != nullptr ? &object->transform : nullptr; t != nullptr;
         t = t->GetParent()) {
        for (const auto& component : t->GetGameObject().GetComponents()) {
            auto* selectable = dynamic_cast<Selectable*>(component.get());
            // A switched-off widget is passed over and the climb goes on. One that is merely not
            // interactable still owns the touch, so a greyed button does not let a tap through to
            // the panel that holds it.
            if (selectable != nullptr && selectable->IsActiveAndEnabled()) {
                return selectable;
            }
        }
    }
    return nullptr;
}

// An object counts as inside itself, and a null ancestor holds nothing, which covers a dropdown
// with no list object.
bool IsInside(const GameObject& object, const GameObject* ancestor) {
    for (const Transform* t = &object.transform; t != nullptr && ancestor != nullptr;
         t = t->GetParent()) {
        if (&t->GetGameObject() == ancestor) {
            return true;
        }
    }
    return false;
}

// Whether a touch on `owner` belongs to one of the open lists (the dropdown or one of its rows).
bool IsInOpenList(const HitList& list, const Selectable* owner) {
    for (const Dropdown* dropdown : list.expandedDropdowns) {
        if (owner == dropdown ||
            (owner != nullptr && IsInside(owner->GetGameObject(), dropdown->GetListObject()))) {
            return true;
        }
    }
    return false;
}

std::string WidgetText(const GameObject& object) {
    if (const Text* own = object.GetComponent<Text>()) {
        return own->text;
    }
    if (const Text* child = object.GetComponentInChildren<Text>()) {
        return child->text;
    }
    return {};
}

// "Name" matches an object of that name; "Parent/Name" also asks for the named parent (and so on
// up), for widgets whose own names repeat (every upgrade button has a "Buy" child).
bool MatchesPath(const GameObject& object, const std::string& path) {
    const Transform* t = &object.transform;
    std::size_t end = path.size();
    while (true) {
        // For Shop/Buy, end is 8 and the slash is at 4, so Buy is compared with this object; end
        // then becomes 4, and Shop is compared with its parent.
        const std::size_t slash = path.rfind('/', end - 1);
        const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
        if (t == nullptr || path.compare(begin, end - begin, t->GetGameObject().name) != 0) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
        end = slash;
        // A path that starts with a slash gets here. Going on would wrap end - 1 to the largest
        // size_t, and rfind would search the whole path again.
        if (end == 0) {
            return false;  // an empty segment names nothing
        }
        t = t->GetParent();
    }
}

// Looks at this object alone, unlike OwnerOf, so a label inside a button is not taken for the
// button.
Selectable* ShownSelectable(const GameObject& object) {
    for (const auto& component : object.GetComponents()) {
        auto* selectable = dynamic_cast<Selectable*>(component.get());
        if (selectable != nullptr && selectable->IsActiveAndEnabled()) {
            return selectable;
        }
    }
    return nullptr;
}
}  // namespace

UiSystem& UiSystem::Get() {
    if (current == nullptr) {
        throw std::logic_error("UiSystem used before the engine made one");
    }
    return *current;
}

bool UiSystem::Exists() {
    return current != nullptr;
}

void UiSystem::SetCurrent(UiSystem* system) {
    current = system;
}

UiSystem::Press* UiSystem::FindPress(int fingerId) {
    for (Press& press : presses) {
        if (press.fingerId == fingerId) {
            return &press;
        }
    }
    return nullptr;
}

const UiSystem::Press* UiSystem::FindPress(int fingerId) const {
    return const_cast<UiSystem*>(this)->FindPress(fingerId);
}

void UiSystem::ProcessTouches(Scene& scene) {
    // Ended presses are kept until the next call, so IsFingerOverUI can still answer for a finger
    // lifted this frame.
    std::erase_if(presses, [](const Press& press) { return press.isEnded; });
    // Built on the first touch that needs it, and again after a click may have changed the
    // interface (a click that opens a pop-up changes what the next touch of the frame hits).
    HitList hits;
    bool isHitListCurrent = false;
    auto currentHits = [&]() -> const HitList& {
        if (!isHitListCurrent) {
            hits = BuildHitList(scene);
            isHitListCurrent = true;
        }
        return hits;
    };
    // The raw widget pointer is used only after the object's handle tests true, since the object
    // may be destroyed while the finger is down.
    auto livePressed = [](const Press& press) -> Selectable* {
        return press.object ? press.selectable : nullptr;
    };

    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        switch (touch.phase) {
            case TouchPhase::Began: {
                const HitList& list = currentHits();
                Selectable* owner = OwnerOf(TopmostAt(list, touch.position));
                Press press;
                press.fingerId = touch.fingerId;
                press.isOverUi = TopmostAt(list, touch.position) != nullptr;
                if (!list.expandedDropdowns.empty() && !IsInOpenList(list, owner)) {
                    // An open list covers the whole screen: a touch elsewhere only closes it.
                    for (Dropdown* dropdown : list.expandedDropdowns) {
                        dropdown->Hide();
                    }
                    isHitListCurrent = false;
                    press.isOverUi = true;
                    owner = nullptr;
                }
                if (owner != nullptr) {
                    // Recorded even when the widget refuses the press below. Without PointerDown
                    // this touch does not set IsPressed, and drags and the click depend on that
                    // flag.
                    press.selectable = owner;
                    press.object = owner->GetGameObject().GetHandle();
                    // Only a widget usable when the touch begins takes the press.
                    if (owner->IsInteractable() && !owner->IsIgnoringPresses()) {
                        owner->PointerDown(touch.position);
                    }
                }
                if (Press* existing = FindPress(touch.fingerId)) {
                    *existing = press;
                } else {
                    presses.push_back(press);
                }
                break;
            }
            case TouchPhase::Moved: {
                const Press* press = FindPress(touch.fingerId);
                Selectable* pressed = press != nullptr ? livePressed(*press) : nullptr;
                // A widget made non-interactable during a drag has lost its pressed flag and stops
                // following the finger.
                if (pressed != nullptr && pressed->IsPressed()) {
                    pressed->PointerDrag(touch.position);
                }
                break;
            }
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                Press* press = FindPress(touch.fingerId);
                if (press == nullptr || press->isEnded) {
                    break;
                }
                // The mark also makes a second end for the same finger do nothing.
                press->isEnded = true;
                Selectable* pressed = livePressed(*press);
                if (pressed == nullptr) {
                    break;
                }
                // Read before PointerUp, which clears the flag.
                const bool wasPressed = pressed->IsPressed();
                pressed->PointerUp();
                // A click needs the release to land on the same widget, so sliding off a button
                // calls it off. A cancelled touch releases the widget without a click.
                if (touch.phase == TouchPhase::Ended && wasPressed && pressed->IsInteractable() &&
                    pressed->IsActiveAndEnabled() &&
                    OwnerOf(TopmostAt(currentHits(), touch.position)) == pressed) {
                    pressed->Click();
                    isHitListCurrent = false;
                }
                break;
            }
        }
    }

    // A finger that vanished without ending (input reset) releases its widget.
    std::erase_if(presses, [](const Press& press) {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            if (Input::GetTouch(i).fingerId == press.fingerId) {
                return false;
            }
        }
        if (press.object && press.selectable->IsPressed()) {
            press.selectable->PointerUp();
        }
        return true;
    });
}

// While a dropdown is open the whole screen counts as interface, as it does for a touch in
// ProcessTouches. A call walks the scene for a new hit list, so it is no cheap lookup.
bool UiSystem::IsPointerOverUI(Scene& scene, glm::vec2 screenPoint) const {
    const HitList list = BuildHitList(scene);
    return !list.expandedDropdowns.empty() || TopmostAt(list, screenPoint) != nullptr;
}

bool UiSystem::IsFingerOverUI(Scene& scene, int fingerId) const {
    // The answer is settled when the touch begins: a finger that started off the interface and
    // slid over a button still gives false. A touch with no record is tested where it is now.
    if (const Press* press = FindPress(fingerId)) {
        return press->isOverUi;
    }
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        if (touch.fingerId == fingerId) {
            return IsPointerOverUI(scene, touch.position);
        }
    }
    return false;
}

void UiSystem::CollectDrawList(Scene& scene, std::vector<UiDrawItem>& out) const {
    // Items the caller already had in the list are left alone; only those from here on can get a
    // tint.
    const std::size_t first = out.size();
    std::unordered_map<const Image*, glm::vec4> tints;
    WalkShown(scene, [&](GameObject& object, const Frame& frame, RectTransform* rect) {
        for (const auto& component : object.GetComponents()) {
            if (!component->IsActiveAndEnabled()) {
                continue;
            }
            Component* c = component.get();
            // The tint is noted before the rectangle check, so a widget without a RectTransform
            // still colours its graphic; where two share one, the later visited wins. A
            // switched-off widget adds nothing, and its graphic keeps the white default.
            if (const auto* selectable = dynamic_cast<const Selectable*>(c)) {
                if (selectable->targetGraphic != nullptr) {
                    tints[selectable->targetGraphic] = selectable->CurrentTint();
                }
                continue;
            }
            if (rect == nullptr) {
                continue;
            }
            UiDrawItem item;
            if (const auto* image = dynamic_cast<const Image*>(c)) {
                item.kind = UiDrawItem::Kind::Image;
                item.image = image;
            } else if (const auto* text = dynamic_cast<const Text*>(c)) {
                item.kind = UiDrawItem::Kind::Text;
                item.text = text;
            } else {
                continue;
            }
            item.screenRect = RectTransform::CanvasToScreen(rect->ShownRectIn(frame));
            item.screenScale = ItemScale(frame);
            // An item cut to nothing is still added, with a clip of zero size, where BuildHitList
            // would drop it.
            item.isClipped = MaskedRect(object, item.clipRect);
            out.push_back(item);
        }
    });
    // A widget may sit below its graphic in the hierarchy, so tints are applied once all is seen.
    for (std::size_t i = first; i < out.size(); ++i) {
        if (out[i].image != nullptr) {
            const auto found = tints.find(out[i].image);
            if (found != tints.end()) {
                out[i].tint = found->second;
            }
        }
    }
}

// Gives one entry per object in draw order, with non-interactable widgets included and flagged.
std::vector<WidgetInfo> UiSystem::ListShownWidgets(Scene& scene) const {
    std::vector<WidgetInfo> widgets;
    WalkShown(scene, [&widgets](GameObject& object, const Frame&, RectTransform*) {
        if (const Selectable* selectable = ShownSelectable(object)) {
            widgets.push_back({object.name, selectable->KindName(), WidgetText(object),
                               selectable->IsInteractable()});
        }
    });
    return widgets;
}

GameObject* UiSystem::FindShownWidget(Scene& scene, const std::string& objectName) const {
    GameObject* widget = nullptr;
    GameObject* plain = nullptr;
    WalkShown(scene, [&](GameObject& object, const Frame&, RectTransform* rect) {
        // The walk cannot be stopped, so visits after a found widget return at once. The first
        // matching widget in draw order wins, which is the one furthest back.
        if (widget != nullptr || !MatchesPath(object, objectName)) {
            return;
        }
        if (ShownSelectable(object) != nullptr) {
            widget = &object;
        } else if (plain == nullptr && rect != nullptr) {
            plain = &object;
        }
    });
    return widget != nullptr ? widget : plain;
}

// Calls Click with no hit test, so a covered widget is reached too, and IsIgnoringPresses is not
// asked. True means that a widget was found, not that it acted: a Toggle that is not interactable
// returns from Click at once.
bool UiSystem::PressWidget(Scene& scene, const std::string& objectName) {
    GameObject* object = FindShownWidget(scene, objectName);
    Selectable* selectable = object != nullptr ? ShownSelectable(*object) : nullptr;
    if (selectable == nullptr) {
        return false;
    }
    selectable->Click();
    return true;
}
