// A pick-one list: tapping it opens a list of its options below it, as rows of buttons in a list
// drawn above everything; tapping a row selects that option and closes the list; a tap anywhere
// else closes it too.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/ui/Selectable.h"

class GameObject;
class Text;

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    // The caption that shows the selected option; may be null.
    Text* captionText = nullptr;
    Event<int> onValueChanged;
    // Height of one row of the list, canvas units.
    float rowHeight = 110.0f;
    // When set, the list's rows are named this followed by their number from 1 ("Track.option1"),
    // so that scripts can press them by name; otherwise "Item N: option".
    std::string itemNamePrefix;

    int GetValue() const { return value; }
    // Selects an option (clamped to the list); listeners run when it changes and notify is true.
    void SetValue(int newValue, bool notify = true);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& newOptions);
    // Shows the selected option's text in the caption.
    void RefreshShownValue();

    bool IsExpanded() const { return isExpanded; }
    void Show();
    void Hide();

    void Click() override;
    const char* KindName() const override { return "Dropdown"; }
    void OnEnable() override;
    void OnDisable() override;

    // The list object while it exists (rows are its children).
    GameObject* GetListObject() const;

private:
    void BuildList();
    void SelectFromList(int index);
    void RefreshRows();

    int value = 0;
    bool isExpanded = false;
    ObjectHandle listObject;
    std::vector<std::string> builtOptions;
};
