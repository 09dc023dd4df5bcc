// character_carousel.h -- one character figure per unlocked character on a Carousel.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"
#include "screens/weapon_select/carousel/carousel.h"
#include "screens/weapon_select/carousel/ui_character.h"

namespace Ombrel::UI {

class CharacterCarousel final : public engine::Component {
public:
    static constexpr float kCharacterFigureScale = 30.0f;
    static constexpr float kCharacterCreatedScale = 50.0f;

    // Builds a character's figure (its UICharacter template) under `parent`.
    using FigureBuilder = std::function<engine::SceneObject&(engine::Scene&, engine::Transform&,
                                                             const std::string& templateName)>;

    struct UICharacterData {
        std::string name;
        std::string templateName;
        bool available = true;
    };

    float Separation = 1.0f;
    float MaxDistForZoom = 1.0f;
    float ScaleFactor = 0.5f;
    engine::Handle<engine::ui::RectTransform> Container;
    engine::Handle<engine::Camera> UICam;
    FigureBuilder BuildFigure;
    engine::ui::UiEvent<> OnSelectedCharacterChanged;
    // Raised when CentredCharacterIndex changes, so a name can follow a swipe.
    engine::ui::UiEvent<> OnCentredCharacterChanged;

    CharacterCarousel() = default;
    CharacterCarousel(const CharacterCarousel& other);

    void InitializeCharacters(const std::vector<UICharacterData>& data,
                              const std::string& selectedCharacterId);
    void SelectCharacter(const std::string& id);
    int SelectedCharacterIndex() const { return _selectedCharacterIndex; }
    void SetSelectedCharacterIndex(int index);
    UICharacter* SelectedCharacter() const;
    // The figure in the middle of the row: while it is dragged, the one nearest the
    // centre; otherwise the selection (which the row is coming to rest on).
    int CentredCharacterIndex() const;
    const std::vector<engine::Handle<UICharacter>>& Characters() const { return _characters; }
    Carousel* GetCarousel() const { return _carousel.Get(); }

    void Awake() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void UpdateLook();
    void UpdateSelection();
    void UpdateCentred();
    void TapCheck();

    std::vector<engine::Handle<UICharacter>> _characters;
    engine::Handle<Carousel> _carousel;
    int _selectedCharacterIndex = 0;
    int _centredCharacterIndex = 0;  // as last announced
};

}  // namespace Ombrel::UI
