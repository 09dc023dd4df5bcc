// gun_carousel.cpp -- gun figures on the carousel.
#include "screens/weapon_select/carousel/gun_carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/scene/clone_map.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "screens/weapon_select/carousel/figure_row.h"

namespace Ombrel::UI {

// Fills a row with clones of GunTemplate, each given its picture, level and availability, and ties
// it to the Carousel on the same object. The carousel owns the snap index; selecting a gun or
// tapping one writes that index, and UpdateSelection brings _selectedGunIndex after it. _guns and
// _fades are parallel lists, so they must grow and be cleared together. Awake has to run before
// InitializeGuns, or the snap positions reach no carousel. A copy takes the settings but neither
// the figures, the carousel handle nor the event listeners.
GunCarousel::GunCarousel(const GunCarousel& other)
    : engine::Component(other),
      Separation(other.Separation),
      MaxDistForZoom(other.MaxDistForZoom),
      ScaleFactor(other.ScaleFactor),
      Container(other.Container),
      UICam(other.UICam),
      GunTemplate(other.GunTemplate) {}

// Both handles name the source's objects until remapped. Without this a clone could build its guns
// in the source's row.
void GunCarousel::OnCloned(const engine::CloneMap& map) {
    Container = map.Remap(Container);
    GunTemplate = map.Remap(GunTemplate);
}

void GunCarousel::Awake() {
    _carousel = GetComponent<Carousel>();
}

void GunCarousel::SetAvailableLook(UIGun& gun, bool available) {
    gun.Available = available;
    // Black at the icon's current alpha when locked, untinted when available.
    if (engine::ui::Image* icon = gun.Icon.Get()) {
        const float grey = available ? 1.0f : 0.0f;
        icon->color = {grey, grey, grey, icon->color.a};
    }
    // The badge is the level text's parent, so hiding it takes the text and its backing together.
    if (engine::ui::Text* level = gun.Level.Get())
        if (engine::Transform* badge = level->GetTransform().Parent())
            badge->GetObject().SetActive(available);
}

void GunCarousel::InitializeGuns(const std::vector<UIGunData>& data,
                                 const std::string& selectedGunId) {
    for (auto& old : _guns)
        if (UIGun* g = old.Get())
            engine::Destroy(&g->GetObject());
    _guns.clear();
    _fades.clear();
    _selectedGunIndex = 0;
    engine::SceneObject* templ = GunTemplate.Get();
    engine::ui::RectTransform* container = Container.Get();
    // By now the old row is gone, so this leaves no guns and index 0; the carousel keeps its
    // earlier snap positions.
    if (!templ || !container)
        return;
    engine::ImageCache* images = engine::RenderSystem::Of(GetScene()).Images();
    std::vector<engine::Vector2> snaps;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const UIGunData& entry = data[i];
        engine::SceneObject& figure = engine::Templates::Clone(*templ, &container->GetTransform());
        figure.SetName(entry.name);
        UIGun* gun = figure.GetComponent<UIGun>();
        // A clone without a UIGun can't be a figure, so it is destroyed before it enters any of
        // the lists.
        if (!gun) {
            engine::Destroy(&figure);
            continue;
        }
        engine::SceneObject* holder = gun->gunContainer.Get();
        // The picture goes into gunContainer when the template names one, otherwise straight under
        // the figure.
        engine::SceneObject& picture = GetScene().CreateObject(
            "Picture", holder ? &holder->GetTransform() : &figure.GetTransform());
        picture.AddComponent<engine::ui::RectTransform>().StretchToParent();
        auto& image = picture.AddComponent<engine::ui::Image>();
        // Keeps the picture, which covers its parent, from catching pointer hits.
        image.raycastTarget = false;
        // Without an image cache or a picture name the figure is still built, only with no sprite.
        if (images && !entry.templateName.empty())
            image.sprite = images->GetSprite("art/" + entry.templateName + ".svg", kPictureWidth,
                                             kPictureHeight);
        // Has to be set before SetAvailableLook, which tints the picture through this handle.
        gun->Icon = &image;
        gun->RectTransform = figure.GetComponent<engine::ui::RectTransform>();
        if (gun->RectTransform)
            gun->RectTransform->anchoredPosition = {Separation * static_cast<float>(i), 0.0f};
        if (engine::ui::Text* level = gun->Level.Get())
            level->SetText(std::to_string(entry.level));
        SetAvailableLook(*gun, entry.available);
        _fades.emplace_back(&figure.GetOrAddComponent<engine::ui::CanvasGroup>());
        // The template is inactive, so the clone is switched on here, once its parts are filled
        // in.
        figure.SetActive(true);
        _guns.emplace_back(gun);
        snaps.push_back({-Separation * static_cast<float>(snaps.size()), 0.0f});
    }
    // An empty row still gets one zero position, so index 0 has somewhere to rest.
    if (Carousel* c = _carousel.Get())
        c->SetSnapPositions(snaps.empty() ? std::vector<engine::Vector2>{{}} : snaps);
    SelectGun(selectedGunId);
}

void GunCarousel::SelectGun(const std::string& id) {
    for (std::size_t i = 0; i < _guns.size(); ++i) {
        UIGun* g = _guns[i].Get();
        // The first gun with the name wins. An unknown id changes nothing and raises no event.
        if (g && g->GetObject().Name() == id) {
            if (Carousel* c = _carousel.Get())
                c->SetSnapIndex(static_cast<int>(i));
            _selectedGunIndex = static_cast<int>(i);
            OnSelectedGunChanged.Invoke();
            return;
        }
    }
}

void GunCarousel::EnableGun(const std::string& id) {
    for (auto& handle : _guns)
        if (UIGun* g = handle.Get(); g && g->GetObject().Name() == id) {
            // Only the flag, the tint and the badge change; the selection stays and no event is
            // raised.
            SetAvailableLook(*g, true);
            return;
        }
}

void GunCarousel::SetSelectedGunIndex(int index) {
    const int last = std::max(0, static_cast<int>(_guns.size()) - 1);
    index = std::clamp(index, 0, last);
    if (Carousel* c = _carousel.Get())
        c->SetSnapIndex(index);
    // Run at once, so the selection has already moved when the call returns, not on the next
    // update.
    UpdateSelection();
}

UIGun* GunCarousel::SelectedGun() const {
    // An empty row keeps index 0, so the index must be checked against the size.
    if (_selectedGunIndex < 0 || _selectedGunIndex >= static_cast<int>(_guns.size()))
        return nullptr;
    return _guns[static_cast<std::size_t>(_selectedGunIndex)].Get();
}

void GunCarousel::Update() {
    UpdateLook();
    // Comes before the tap check, so a tapped gun becomes the selection on the next update.
    UpdateSelection();
    if (Carousel* c = _carousel.Get(); c && !c->IsInMotion())
        TapCheck();
}

void GunCarousel::UpdateLook() {
    const float containerX = Container ? Container->anchoredPosition.x : 0.0f;
    const auto* own = GetComponent<engine::ui::RectTransform>();
    const float halfRow = own ? own->sizeDelta.x * 0.5f : 0.0f;
    for (std::size_t i = 0; i < _guns.size(); ++i) {
        UIGun* g = _guns[i].Get();
        if (!g || !g->RectTransform)
            continue;
        const float t =
            FigureZoom(containerX, g->RectTransform->anchoredPosition.x, MaxDistForZoom);
        // With ScaleFactor 0.5 a centred gun gets 1.5 * 0.7 = 1.05, and one at MaxDistForZoom or
        // beyond gets 0.7.
        const float s = (t * ScaleFactor + 1.0f) * kGunFigureScale;
        g->GetTransform().SetLocalScale({s, s, s});
        // The colour is rewritten on each update, so a tint set elsewhere does not last; Available
        // decides it. The distance fade, from 1 down to 0.5, is on the icon alone.
        if (engine::ui::Image* icon = g->Icon.Get()) {
            const float grey = g->Available ? 1.0f : 0.0f;
            icon->color = {grey, grey, grey, 0.5f * t + 0.5f};
        }
        // The badge and marker go with the picture.
        if (engine::ui::CanvasGroup* group = _fades[i].Get())
            group->alpha = EdgeFade(
                std::abs(containerX + g->RectTransform->anchoredPosition.x), Separation,
                g->RectTransform->sizeDelta.x * 0.5f * kGunFigureScale * kFigureReach, halfRow);
    }
}

void GunCarousel::UpdateSelection() {
    Carousel* carousel = _carousel.Get();
    if (!carousel)
        return;
    const float containerX = Container ? Container->anchoredPosition.x : 0.0f;
    // While the row is over half a separation from its snap target, the selection is dropped and
    // retaken, so the event can repeat for one index. With Separation 200, snap index 2 and the
    // container at -150, the row counts as 1, so 2 is announced again.
    FollowSnapIndexOf(_guns, _selectedGunIndex, carousel->SnapIndex(), containerX, Separation,
                      [&] { OnSelectedGunChanged.Invoke(); });
}

void GunCarousel::TapCheck() {
    const int tapped = TappedFigure(engine::ui::UiSystem::Of(GetScene()),
                                    GetComponent<engine::ui::RectTransform>(), _guns);
    // Only the snap index is set. A result of -1 means no figure was tapped.
    if (Carousel* carousel = _carousel.Get(); carousel && tapped >= 0)
        carousel->SetSnapIndex(tapped);
}

}  // namespace Ombrel::UI
