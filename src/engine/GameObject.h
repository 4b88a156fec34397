#pragma once

#include "engine/Component.h"
#include "engine/Transform.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

// A node of the scene tree: a name, a tag, an active flag, a transform, components and ordered
// children. Objects are owned by their parent (or their scene, at the root).
class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A free-standing object outside every scene: a template to instantiate copies of.
    static std::unique_ptr<GameObject> CreateTemplate(std::string name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool hideInHierarchy() const { return hideInHierarchy_; }
    void SetHideInHierarchy(bool hide) { hideInHierarchy_ = hide; }
    bool IsDestroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }

    // Children in order. `child` walks them (index < childCount()); a read of the child at a fixed
    // position goes through `childAt`, which survives a widget added or missing in front of it.
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_[index]; }
    // The child at `index`, or null when there is none. A miss is logged with this object's path and
    // the index, once for each path and index: a reader that runs every frame, or on every copy of a
    // template, reports it once.
    GameObject* childAt(std::size_t index) const;
    // The descendant reached by a chain of positions (`{0, 1}`: child 1 of child 0), each step
    // checked as `childAt` checks it; null where the chain breaks.
    GameObject* descendantAt(std::initializer_list<std::size_t> positions) const;
    // The names from the root down to this object ("Canvas/Bonus/moneyRain").
    std::string path() const;
    // Creates a child at the end of the children.
    GameObject& AddChild(std::string name);
    // A descendant by relative path ("Panel/Title"), or null; destroyed objects are skipped.
    GameObject* Find(std::string_view path) const;

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Which draw kinds its components have (bit 1 << kind), for the drawer to pass by objects
    // that hold nothing to draw.
    std::uint32_t drawKinds() const { return drawKinds_; }
    bool HasDrawKind(DrawKind kind) const { return (drawKinds_ >> static_cast<unsigned>(kind)) & 1u; }

    std::shared_ptr<const bool> LifeToken() const { return life_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;

    Component& Attach(std::unique_ptr<Component> component);
    void Reparent(GameObject* newParent, bool keepWorldPosition);
    std::size_t SiblingIndex() const;
    void MoveToSiblingIndex(std::size_t index);
    std::vector<std::unique_ptr<GameObject>>& Siblings();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    void RecountDrawKinds();

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<bool> life_;
    std::uint32_t drawKinds_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool hideInHierarchy_ = false;
    bool destroyed_ = false;
};

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // A type that does not declare a hook (nor any base between it and Component) inherits the
    // empty one: &T::Update then still names Component::Update.
    component->hooks_ = static_cast<unsigned char>(
        (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0 : Component::kUpdate) |
        (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0 : Component::kLateUpdate) |
        (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ? 0 : Component::kFixedUpdate));
    component->drawKind_ = T::kDrawKind;
    if constexpr (std::is_copy_constructible_v<T>) {
        component->clone_ = [](const Component& original) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(original));
        };
    }
    return static_cast<T&>(Attach(std::move(component)));
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (!c->destroyed_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
    }
    return nullptr;
}

template <class T> void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (destroyed_ || (!includeInactive && !activeInHierarchy_)) {
        return;
    }
    for (const auto& c : components_) {
        if (!c->destroyed_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
    }
    for (const auto& child : children_) {
        child->CollectInChildren(out, includeInactive);
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found.empty() ? nullptr : found.front();
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
}

template <class T> T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

} // namespace engine
