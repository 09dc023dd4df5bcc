// gun_carousel.h -- one weapon figure per gun on a Carousel: builds them, scales and
// fades them by distance from the centre, keeps the selection and announces changes.
#pragma once

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"
#include "screens/weapon_select/carousel/carousel.h"
#include "screens/weapon_select/carousel/ui_gun.h"

namespace Ombrel::UI {

class GunCarousel final : public engine::Component {
public:
    static constexpr float kGunFigureScale = 0.7f;
    static constexpr int kPictureWidth = 540;
    static constexpr int kPictureHeight = 300;

    struct UIGunData {
        std::string name;
        std::string templateName;  // the gun's menu picture (its uiTemplate)
        bool available = false;
        int level = 1;
    };

    float Separation = 1.0f;
    float MaxDistForZoom = 1.0f;
    float ScaleFactor = 0.5f;
    engine::Handle<engine::ui::RectTransform> Container;
    engine::Handle<engine::Camera> UICam;
    engine::Handle<engine::SceneObject> GunTemplate;  // an inactive UIGun figure
    engine::ui::UiEvent<> OnSelectedGunChanged;

    GunCarousel() = default;
    GunCarousel(const GunCarousel& other);

    void InitializeGuns(const std::vector<UIGunData>& data, const std::string& selectedGunId);
    void SelectGun(const std::string& id);
    void EnableGun(const std::string& id);
    int SelectedGunIndex() const { return _selectedGunIndex; }
    void SetSelectedGunIndex(int index);
    UIGun* SelectedGun() const;
    const std::vector<engine::Handle<UIGun>>& Guns() const { return _guns; }
    Carousel* GetCarousel() const { return _carousel.Get(); }

    void Awake() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void UpdateLook();
    void UpdateSelection();
    void TapCheck();
    static void SetAvailableLook(UIGun& gun, bool available);

    std::vector<engine::Handle<UIGun>> _guns;
    std::vector<engine::Handle<engine::ui::CanvasGroup>> _fades;  // one per figure, in order
    engine::Handle<Carousel> _carousel;
    int _selectedGunIndex = 0;
};

}  // namespace Ombrel::UI
