// Templates: building by name, missing names, cloning live subtrees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/clone_map.h"
#include "engine/scene/templates.h"

namespace engine {
namespace {

// Records when it wakes and whether its child existed by then.
class Panel : public Component {
public:
    int value = 0;
    bool childSeenInAwake = false;
    // True only if waking is held back until the template is fully built, since the builder below
    // adds this component before it creates the child.
    void Awake() override { childSeenInAwake = GetTransform().ChildCount() > 0; }
};

class NotCopyable : public Component {
public:
    // A unique_ptr member removes the implicit copy constructor, which is what makes the component
    // impossible to clone.
    std::unique_ptr<int> data = std::make_unique<int>(1);
};

TemplateRegistry MakeRegistry() {
    TemplateRegistry registry;
    registry.Register("Card", [](SceneObject& root) {
        // Panel is added before Title on purpose: if it woke as soon as it was added, it would see
        // no child.
        root.AddComponent<Panel>().value = 7;
        root.GetTransform().SetLocalPosition({1, 0, 0});
        root.GetScene().CreateObject("Title", &root.GetTransform());
    });
    return registry;
}

TEST(Templates, InstantiateByNameWakesTheWholeTree) {
    Scene scene;
    TemplateRegistry registry = MakeRegistry();
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject* card = registry.Instantiate(scene, "Card", &parent.GetTransform());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Name(), "Card");
    EXPECT_TRUE(card->ActiveInHierarchy());
    auto* panel = card->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->childSeenInAwake);
    // The template's own (1, 0, 0) is read as local to the parent at x = 10, giving 11.
    EXPECT_EQ(card->GetTransform().Position(), Vector3(11, 0, 0));  // local placement kept
    // With true as the last argument the same (1, 0, 0) is kept as a world position, so the
    // parent's offset does not shift the card.
    SceneObject* world = registry.Instantiate(scene, "Card", &parent.GetTransform(), true);
    EXPECT_EQ(world->GetTransform().Position(), Vector3(1, 0, 0));  // world placement kept
    // An unknown name gives null and creates nothing, so callers must check the result.
    EXPECT_EQ(registry.Instantiate(scene, "Missing"), nullptr);
    EXPECT_FALSE(registry.Has("Missing"));
    EXPECT_EQ(scene.ObjectCount(), 5u);  // parent + two cards of two objects, no holders left
}

TEST(Templates, CloneCopiesTheSubtreeAndCopyableComponents) {
    Scene scene;
    LogCapture capture;
    SceneObject& container = scene.CreateObject("Container");
    SceneObject& row = scene.CreateObject("Row", &container.GetTransform());
    row.GetTransform().SetLocalPosition({0, -2, 0});
    row.SetLayer(5);
    row.AddComponent<Panel>().value = 42;
    row.AddComponent<NotCopyable>();
    SceneObject& label = scene.CreateObject("Label", &row.GetTransform());
    label.SetActive(false);
    // The copy goes under the same container, and false keeps the local placement, so it lands
    // exactly where the row is.
    SceneObject& copy = Templates::Clone(row, &container.GetTransform(), false);
    EXPECT_NE(&copy, &row);
    EXPECT_EQ(copy.Name(), "Row");
    EXPECT_EQ(copy.Layer(), 5);
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vector3(0, -2, 0));
    ASSERT_NE(copy.GetComponent<Panel>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Panel>()->value, 42);
    EXPECT_NE(copy.GetComponent<Panel>(), row.GetComponent<Panel>());
    // A component that cannot be copied is left out with a logged message, and the rest of the
    // clone goes ahead.
    EXPECT_EQ(copy.GetComponent<NotCopyable>(), nullptr);
    EXPECT_TRUE(capture.HasPart("cannot be copied"));
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    // The label's own inactive flag is copied with it.
    EXPECT_FALSE(copy.GetTransform().GetChild(0)->GetObject().ActiveSelf());
    // The original row and its copy.
    EXPECT_EQ(container.GetTransform().ChildCount(), 2);
    // Changing the copy leaves the original alone.
    copy.GetComponent<Panel>()->value = 1;
    EXPECT_EQ(row.GetComponent<Panel>()->value, 42);
}

// A list row that points at its own label and panel, and at the list it sits in.
class Row : public Component {
public:
    Handle<SceneObject> label;
    Handle<Panel> panel;
    Handle<SceneObject> list;
    Handle<SceneObject> labelUnmapped;  // not remapped: still the original's
    // Runs on the copy, whose handles were copied as they stood and still point at the original's
    // objects. Remap swaps a target inside the cloned subtree for its counterpart and returns one
    // outside it unchanged. A handle left out of this method goes on pointing at the original.
    void OnCloned(const CloneMap& copies) override {
        label = copies.Remap(label);
        panel = copies.Remap(panel);
        list = copies.Remap(list);
    }
};

TEST(Templates, CloneRemapsHandlesIntoTheCopy) {
    Scene scene;
    SceneObject& list = scene.CreateObject("List");
    SceneObject& row = scene.CreateObject("Row", &list.GetTransform());
    SceneObject& label = scene.CreateObject("Label", &row.GetTransform());
    Row& r = row.AddComponent<Row>();
    r.label = label;
    r.panel = row.AddComponent<Panel>();
    r.list = list;
    // Given the same target as r.label, so after cloning the two fields differ only by the effect
    // of Remap.
    r.labelUnmapped = label;

    SceneObject& copy = Templates::Clone(row, &list.GetTransform());
    Row* c = copy.GetComponent<Row>();
    ASSERT_NE(c, nullptr);
    // The copied row's own label, not the one under the original.
    EXPECT_EQ(c->label.Get(), &copy.GetTransform().GetChild(0)->GetObject());
    EXPECT_EQ(c->panel.Get(), copy.GetComponent<Panel>());
    EXPECT_EQ(c->list.Get(), &list);  // outside the subtree: unchanged
    // Left out of OnCloned, so it still names the original's label.
    EXPECT_EQ(c->labelUnmapped.Get(), &label);
}

}  // namespace
}  // namespace engine
