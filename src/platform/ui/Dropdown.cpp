/*
 * Shows the chosen option in a caption and opens a list of row buttons made from the options. Show
 * builds the list when first needed, then hides and reuses it for as long as options equals the
 * copy in builtOptions. A row's click goes through SelectFromList to SetValue, which updates the
 * caption and tells the listeners.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// The open list draws above every other canvas.
constexpr int kListSortingOrder = 30000;
const glm::vec4 kListColor{0.12f, 0.16f, 0.24f, 0.96f};
const glm::vec4 kRowColor{0.2f, 0.26f, 0.38f, 1.0f};
const glm::vec4 kSelectedRowColor{0.3f, 0.5f, 0.8f, 1.0f};
}  // namespace

void Dropdown::SetValue(int newValue, bool notify) {
    // With three options last is 2, so a request for 7 selects 2. With none it is 0, which keeps
    // the clamp range valid.
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    const int clamped = std::clamp(newValue, 0, last);
    const bool isChanged = clamped != value;
    value = clamped;
    // Runs before the listeners, so they find value and caption in step.
    RefreshShownValue();
    if (isChanged && notify) {
        onValueChanged.Raise(value);
    }
}

void Dropdown::ClearOptions() {
    // The value is kept, so after refilling the same index shows again if it exists; until then
    // the caption is empty.
    options.clear();
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& newOptions) {
    options.insert(options.end(), newOptions.begin(), newOptions.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (captionText == nullptr) {
        return;
    }
    const bool isValid = value >= 0 && value < static_cast<int>(options.size());
    captionText->text = isValid ? options[static_cast<std::size_t>(value)] : std::string();
}

void Dropdown::Show() {
    if (isExpanded || !IsActiveAndEnabled()) {
        return;
    }
    GameObject* list = listObject.Get();
    // The rows were made from other options, so the list is dropped and built anew.
    if (list != nullptr && builtOptions != options) {
        list->SetActive(false);
        GetScene().Destroy(*list);
        list = nullptr;
    }
    isExpanded = true;
    if (list == nullptr) {
        BuildList();
    } else {
        // The value may have changed while the list was hidden, so the highlight is brought up to
        // date.
        RefreshRows();
        list->SetActive(true);
    }
}

void Dropdown::Hide() {
    isExpanded = false;
    if (GameObject* list = listObject.Get()) {
        list->SetActive(false);
    }
}

void Dropdown::Click() {
    if (!IsInteractable() || !IsActiveAndEnabled()) {
        return;
    }
    if (isExpanded) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnEnable() {
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // Also clears isExpanded; left set, it would make Show return early after the next enable.
    Hide();
}

GameObject* Dropdown::GetListObject() const {
    return listObject.Get();
}

void Dropdown::BuildList() {
    Scene& scene = GetScene();
    const float fontSize = captionText != nullptr ? captionText->fontSize : 44.0f;
    const glm::vec4 textColor = captionText != nullptr ? captionText->color : glm::vec4(1.0f);
    const auto count = static_cast<float>(options.size());

    scene.BeginBatch();
    GameObject& list = scene.CreateObject("Dropdown List", &GetTransform());
    Canvas& canvas = list.AddComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = kListSortingOrder;
    RectTransform& listRect = list.AddComponent<RectTransform>();
    // Anchored along the dropdown's bottom edge with the pivot at the list's top, so it hangs
    // below at the same width. Three rows of 110 make it 330 high.
    listRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    listRect.pivot = {0.5f, 1.0f};
    listRect.anchoredPosition = {0.0f, 0.0f};
    listRect.sizeDelta = {0.0f, rowHeight * count};
    Image& background = list.AddComponent<Image>();
    background.color = kListColor;

    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string rowName = itemNamePrefix.empty()
                                        ? "Item " + std::to_string(i) + ": " + options[i]
                                        : itemNamePrefix + std::to_string(i + 1);
        GameObject& row = scene.CreateObject(rowName, &list.transform);
        RectTransform& rowRect = row.AddComponent<RectTransform>();
        rowRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rowRect.pivot = {0.5f, 1.0f};
        // Rows are placed down from the list's top: at a height of 110, row 2 starts at -220. Each
        // is 8 units smaller both ways, which leaves a gap of 8 under it and 4 at either side.
        rowRect.anchoredPosition = {0.0f, -rowHeight * static_cast<float>(i)};
        rowRect.sizeDelta = {-8.0f, rowHeight - 8.0f};
        Image& rowImage = row.AddComponent<Image>();
        rowImage.shape = Image::ImageShape::RoundedRect;
        rowImage.cornerRadius = 12.0f;
        Button& rowButton = row.AddComponent<Button>();
        rowButton.targetGraphic = &rowImage;
        const int index = static_cast<int>(i);
        // The index is captured by value, so each row keeps its own.
        rowButton.onClick.Join([this, index] { SelectFromList(index); });

        GameObject& label = scene.CreateObject("Item Label", &row.transform);
        label.AddComponent<RectTransform>().Stretch(12.0f);
        Text& labelText = label.AddComponent<Text>();
        labelText.text = options[i];
        labelText.fontSize = fontSize;
        labelText.color = textColor;
    }
    scene.EndBatch();

    listObject = list.GetHandle();
    // Show compares against this copy to tell whether the rows still fit.
    builtOptions = options;
    RefreshRows();
}

void Dropdown::SelectFromList(int index) {
    // Closed before the value changes, so a listener that opens the list again is not undone.
    Hide();
    SetValue(index);
}

void Dropdown::RefreshRows() {
    GameObject* list = listObject.Get();
    if (list == nullptr) {
        return;
    }
    // Relies on child i being the row of option i. The labels sit under the rows, so they do not
    // shift the count.
    const auto& rows = list->transform.GetChildren();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (Image* rowImage = rows[i]->GetGameObject().GetComponent<Image>()) {
            rowImage->color = static_cast<int>(i) == value ? kSelectedRowColor : kRowColor;
        }
    }
}
