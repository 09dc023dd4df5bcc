// character_carousel.cpp -- character figures on the carousel.
#include "screens/weapon_select/carousel/character_carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/clone_map.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "screens/weapon_select/carousel/figure_row.h"

namespace Ombrel::UI {

// Builds a row of character figures under Container and keeps their look and the selection in step
// with the Carousel on the same object. Figures sit at multiples of Separation and the carousel
// gets the negated positions, so snapping to index i moves figure i to the centre. Each Update
// styles the figures from the container's position, follows the snap index, announces the centred
// figure and last looks for a tap. Awake has to run before InitializeCharacters, or the snap
// positions reach no carousel. A copy takes the settings but neither the figures, the carousel
// handle nor the event listeners.
CharacterCarousel::CharacterCarousel(const CharacterCarousel& other)
    : engine::Component(other),
      Separation(other.Separation),
      MaxDistForZoom(other.MaxDistForZoom),
      ScaleFactor(other.ScaleFactor),
      Container(other.Container),
      UICam(other.UICam),
      BuildFigure(other.BuildFigure) {}

// The copied handle still names the source's container until it is remapped. UICam is not
// remapped, so it stays as copied.
void CharacterCarousel::OnCloned(const engine::CloneMap& map) {
    Container = map.Remap(Container);
}

void CharacterCarousel::Awake() {
    _carousel = GetComponent<Carousel>();
}

void CharacterCarousel::InitializeCharacters(const std::vector<UICharacterData>& data,
                                             const std::string& selectedCharacterId) {
    // The old figures go first, while the handles to them still exist. The indices are reset
    // before the container check, so a row without a container ends up empty at index 0 and
    // SelectedCharacter returns null.
    for (auto& old : _characters)
        if (UICharacter* c = old.Get())
            engine::Destroy(&c->GetObject());
    _characters.clear();
    _selectedCharacterIndex = 0;
    _centredCharacterIndex = 0;
    engine::ui::RectTransform* container = Container.Get();
    if (!container)
        return;
    std::vector<engine::Vector2> snaps;
    for (const UICharacterData& entry : data) {
        engine::SceneObject* made = nullptr;
        if (BuildFigure)
            made = &BuildFigure(GetScene(), container->GetTransform(), entry.templateName);
        else
            made = &GetScene().CreateObject(entry.name, &container->GetTransform());
        engine::SceneObject& figure = *made;
        auto& rect = figure.GetOrAddComponent<engine::ui::RectTransform>();
        // SelectCharacter finds figures by object name, so the name has to be set even when
        // BuildFigure made the object.
        figure.SetName(entry.name);
        auto& character = figure.GetOrAddComponent<UICharacter>();
        character.RectTransform = &rect;
        if (!character.CanvasGroup)
            character.CanvasGroup = &figure.GetOrAddComponent<engine::ui::CanvasGroup>();
        // snaps grows by one per figure, so its size is the index of the one being built. With
        // Separation 200 the third figure stands at 400 and its snap position is -400.
        const float i = static_cast<float>(snaps.size());
        rect.anchoredPosition = {Separation * i, 0.0f};
        character.Available = entry.available;
        // A starting scale only; UpdateLook replaces it on the next update.
        const float s = kCharacterCreatedScale;
        figure.GetTransform().SetLocalScale({s, s, s});
        // Turns a locked figure into a black silhouette, keeping each image's own alpha.
        // UpdateLook fades through the canvas group, so it leaves these colours alone.
        if (!entry.available)
            for (engine::ui::Image* image : figure.GetComponentsInChildren<engine::ui::Image>(true))
                image->color = {0.0f, 0.0f, 0.0f, image->color.a};
        _characters.emplace_back(&character);
        snaps.push_back({-Separation * i, 0.0f});
    }
    if (Carousel* c = _carousel.Get())
        c->SetSnapPositions(snaps.empty() ? std::vector<engine::Vector2>{{}} : snaps);
    // Comes after the snap positions, so the index refers to the new list. An unknown id leaves
    // index 0 and raises no event.
    SelectCharacter(selectedCharacterId);
}

void CharacterCarousel::SelectCharacter(const std::string& id) {
    for (std::size_t i = 0; i < _characters.size(); ++i) {
        UICharacter* c = _characters[i].Get();
        if (c && c->GetObject().Name() == id) {
            if (Carousel* carousel = _carousel.Get())
                carousel->SetSnapIndex(static_cast<int>(i));
            // Both indices are stored before the event, so listeners read the new selection and
            // UpdateCentred does not announce the same change again.
            _selectedCharacterIndex = static_cast<int>(i);
            _centredCharacterIndex = _selectedCharacterIndex;
            OnSelectedCharacterChanged.Invoke();
            return;
        }
    }
}

void CharacterCarousel::SetSelectedCharacterIndex(int index) {
    const int last = std::max(0, static_cast<int>(_characters.size()) - 1);
    // With three figures an index of 5 becomes 2; an empty row gives 0.
    index = std::clamp(index, 0, last);
    if (Carousel* c = _carousel.Get())
        c->SetSnapIndex(index);
    UpdateSelection();
}

UICharacter* CharacterCarousel::SelectedCharacter() const {
    if (_selectedCharacterIndex < 0 ||
        _selectedCharacterIndex >= static_cast<int>(_characters.size()))
        return nullptr;
    return _characters[static_cast<std::size_t>(_selectedCharacterIndex)].Get();
}

int CharacterCarousel::CentredCharacterIndex() const {
    const Carousel* carousel = _carousel.Get();
    if (!carousel || !carousel->IsDragging() || !Container)
        return _selectedCharacterIndex;
    // With Separation 200, a container at -290 gives floor(0.5 + 1.45) = 1, and at -310 it gives
    // 2.
    return CentredFigure(Container->anchoredPosition.x, Separation,
                         static_cast<int>(_characters.size()));
}

void CharacterCarousel::Update() {
    UpdateLook();
    // Runs before UpdateCentred, which falls back on the selection when nothing is dragged. A tap
    // found below is followed on the next update.
    UpdateSelection();
    UpdateCentred();
    if (Carousel* c = _carousel.Get(); c && !c->IsInMotion())
        TapCheck();
}

void CharacterCarousel::UpdateLook() {
    const float containerX = Container ? Container->anchoredPosition.x : 0.0f;
    const auto* own = GetComponent<engine::ui::RectTransform>();
    const float halfRow = own ? own->sizeDelta.x * 0.5f : 0.0f;
    for (auto& handle : _characters) {
        UICharacter* c = handle.Get();
        if (!c || !c->RectTransform)
            continue;
        const float t =
            FigureZoom(containerX, c->RectTransform->anchoredPosition.x, MaxDistForZoom);
        const float s = (ScaleFactor * t + 1.0f) * kCharacterFigureScale;
        c->GetTransform().SetLocalScale({s, s, s});
        const float x = c->RectTransform->anchoredPosition.x;
        // Uses the unzoomed scale, so the fade's end does not shift with the zoom. With a width of
        // 10 the reach is 5 * 30 * 1.2 = 180; a half row of 500 then ends the fade at 320, and
        // with Separation 200 a distance of 260 gives 0.5.
        const float edge = EdgeFade(
            std::abs(containerX + x), Separation,
            c->RectTransform->sizeDelta.x * 0.5f * kCharacterFigureScale * kFigureReach, halfRow);
        if (engine::ui::CanvasGroup* group = c->CanvasGroup.Get())
            group->alpha = (0.5f * t + 0.5f) * edge;
    }
}

void CharacterCarousel::UpdateSelection() {
    Carousel* carousel = _carousel.Get();
    if (!carousel)
        return;
    const float containerX = Container ? Container->anchoredPosition.x : 0.0f;
    FollowSnapIndexOf(_characters, _selectedCharacterIndex, carousel->SnapIndex(), containerX,
                      Separation, [&] { OnSelectedCharacterChanged.Invoke(); });
}

void CharacterCarousel::UpdateCentred() {
    const int centred = CentredCharacterIndex();
    if (centred == _centredCharacterIndex)
        return;
    // Stored before the event, so a listener that selects another character does not have its
    // index overwritten.
    _centredCharacterIndex = centred;
    OnCentredCharacterChanged.Invoke();
}

void CharacterCarousel::TapCheck() {
    const int tapped = TappedFigure(engine::ui::UiSystem::Of(GetScene()),
                                    GetComponent<engine::ui::RectTransform>(), _characters);
    if (Carousel* carousel = _carousel.Get(); carousel && tapped >= 0)
        carousel->SetSnapIndex(tapped);
}

}  // namespace Ombrel::UI
