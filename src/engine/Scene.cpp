/*
 * Owns a scene's root objects and templates, and searches the roots by name, path or tag. Children
 * belong to their parent objects, so the searches start at the roots and descend. Name and tag
 * searches pass over destroyed and inactive objects, while a path search also reaches inactive
 * ones.
 */
#include "engine/Scene.h"

#include <functional>

namespace engine {

Scene::~Scene() = default;

// With a parent, the parent creates and owns the child and roots_ is untouched. Otherwise the
// object becomes the last root.
GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    if (parent) {
        return parent->AddChild(std::move(name));
    }
    auto object = std::make_unique<GameObject>(std::move(name));
    object->scene_ = this;
    // The reference is taken before the move; it stays good because roots_ holds pointers, so
    // growing the vector does not move the object.
    GameObject& ref = *object;
    roots_.push_back(std::move(object));
    return ref;
}

GameObject& Scene::AddTemplate(std::unique_ptr<GameObject> templateObject) {
    templates_.push_back(std::move(templateObject));
    return *templates_.back();
}

// Takes ownership of an object as a root. The scene pointer is set through the whole subtree,
// since the object may bring children along.
void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    object->parent_ = nullptr;
    object->SetSceneRecursive(this);
    roots_.push_back(std::move(object));
}

// Gives up ownership without destroying the object, keeping the order of the other roots. Returns
// null if the object is not a root here; its parent and scene pointers are left as they were.
std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& object) {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i].get() == &object) {
            auto owned = std::move(roots_[i]);
            roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
            return owned;
        }
    }
    return nullptr;
}

namespace {
// Checks the object before its children, so a parent wins over a descendant of the same name. An
// inactive or destroyed object ends the search of its whole branch.
const GameObject* FindActive(const GameObject& object, std::string_view name) {
    if (object.IsDestroyed() || !object.activeInHierarchy()) {
        return nullptr;
    }
    if (object.name() == name) {
        return &object;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (const GameObject* found = FindActive(object.child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

void CollectTagged(const GameObject& object, std::string_view tag, std::vector<GameObject*>& out) {
    if (object.IsDestroyed() || !object.activeInHierarchy()) {
        return;
    }
    if (object.tag() == tag) {
        out.push_back(const_cast<GameObject*>(&object));
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        CollectTagged(object.child(i), tag, out);
    }
}
} // namespace

GameObject* Scene::FindByName(std::string_view name) const {
    for (const auto& root : roots_) {
        if (const GameObject* found = FindActive(*root, name)) {
            return const_cast<GameObject*>(found);
        }
    }
    return nullptr;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (!root->IsDestroyed() && root->name() == first) {
            if (slash == std::string_view::npos) {
                return root.get();
            }
            // For "Canvas/Panel/Title" the root must be named "Canvas" and is asked for
            // "Panel/Title". If it has no such object, the next root of the same name is tried.
            if (GameObject* found = root->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllByTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& root : roots_) {
        CollectTagged(*root, tag, found);
    }
    return found;
}

} // namespace engine
