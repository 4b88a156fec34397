#pragma once

#include "engine/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One loaded scene: its root objects in order, plus the templates its builder keeps for
// instantiation (templates are never woken, updated or found).
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Keeps a template alive for the scene's lifetime and returns it.
    GameObject& AddTemplate(std::unique_ptr<GameObject> templateObject);

    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t index) const { return *roots_[index]; }

    // The first active object with this name, depth first in scene order; or null.
    GameObject* FindByName(std::string_view name) const;
    // An object by its path of names from the scene root ("Canvas/Panel/Title"), active or not.
    GameObject* FindByPath(std::string_view path) const;
    // Every active object with this tag, in scene order.
    std::vector<GameObject*> FindAllByTag(std::string_view tag) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;

    void AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& object);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
};

} // namespace engine
