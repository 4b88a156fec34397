#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <algorithm>
#include <set>
#include <utility>

namespace engine {

GameObject::GameObject(std::string name)
    : name_(std::move(name)), transform_(*this), life_(std::make_shared<bool>(true)) {}

// The shared flag outlives the object, so holders of a LifeToken read false from here on.
GameObject::~GameObject() {
    *life_ = false;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
}

GameObject& GameObject::AddChild(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    ref.parent_ = this;
    ref.scene_ = scene_;
    // A new child's own flag starts true, so its effective state equals the parent's. Scene and
    // state must be in place before components are added, because Attach reads both.
    ref.activeInHierarchy_ = activeInHierarchy_;
    if (transform_.IsRect()) {
        ref.transform_.MakeRect();
    }
    children_.push_back(std::move(object));
    return ref;
}

GameObject* GameObject::childAt(std::size_t index) const {
    if (index < children_.size()) {
        return children_[index].get();
    }
    // The misses logged so far, as path and index; only faults of a scene ever land here.
    static std::set<std::pair<std::string, std::size_t>> logged;
    std::string where = path();
    if (logged.emplace(where, index).second) {
        Log::Error(logs::Scene, where + ": no child " + std::to_string(index) + " (it has " +
                                    std::to_string(children_.size()) + ")");
    }
    return nullptr;
}

GameObject* GameObject::descendantAt(std::initializer_list<std::size_t> positions) const {
    GameObject* current = const_cast<GameObject*>(this);
    for (std::size_t index : positions) {
        current = current->childAt(index);
        if (!current) {
            return nullptr;
        }
    }
    return current;
}

std::string GameObject::path() const {
    std::string joined = name_;
    for (const GameObject* up = parent_; up; up = up->parent_) {
        joined.insert(0, up->name_ + "/");
    }
    return joined;
}

// For "Panel/Title" the first pass matches "Panel" and leaves "Title"; the second finds no slash
// and empties the path. An empty path returns this object. The first live child with a matching
// name is taken without backtracking, so a later sibling of the same name is not tried.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (!child->destroyed_ && child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

// Attach can only add bits. Clearing one needs a full recount, since several components may share
// a draw kind.
void GameObject::RecountDrawKinds() {
    drawKinds_ = 0;
    for (const auto& c : components_) {
        if (!c->destroyed_) {
            drawKinds_ |= 1u << static_cast<unsigned>(c->drawKind_);
        }
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.gameObject_ = this;
    drawKinds_ |= 1u << static_cast<unsigned>(ref.drawKind_);
    // Listed before waking, so the component can already be found through its object when the
    // engine wakes it.
    components_.push_back(std::move(component));
    Engine* engine = Engine::TryCurrent();
    if (engine && engine->IsLive(scene_) && activeInHierarchy_ && !destroyed_) {
        engine->WakeComponent(ref);
    }
    return ref;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// An unchanged result ends the walk, since descendants depend on this node only through that
// value. Activating a child under an inactive parent therefore changes just its own flag.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    Engine* engine = Engine::TryCurrent();
    bool live = engine && engine->IsLive(scene_) && !destroyed_;
    // Waking runs parents before children; going dark runs children before parents.
    if (live && now) {
        engine->ActivationChanged(*this, true);
    }
    // Indexed with the size reread on each pass, because children appended during the walk would
    // invalidate iterators.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->UpdateActiveInHierarchy(now);
    }
    if (live && !now) {
        engine->ActivationChanged(*this, false);
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

// Needs a parent or a scene; callers rule out free-standing objects first.
std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
    if (parent_) {
        return parent_->children_;
    }
    return scene_->roots_;
}

std::size_t GameObject::SiblingIndex() const {
    if (!parent_ && !scene_) {
        return 0;
    }
    auto& siblings = const_cast<GameObject*>(this)->Siblings();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void GameObject::MoveToSiblingIndex(std::size_t index) {
    if (!parent_ && !scene_) {
        return;
    }
    auto& siblings = Siblings();
    std::size_t from = SiblingIndex();
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C, and
    // moving it to 9 is clamped to 2, the end.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::Reparent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_ || newParent == this) {
        return;
    }
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            return; // would make a cycle
        }
    }
    // Read while the old parent is still linked, since world values depend on it.
    Vector3 worldPos = transform_.position();
    Quaternion worldRot = transform_.rotation();
    Vector3 worldScale = transform_.lossyScale();

    std::unique_ptr<GameObject> self;
    if (parent_ || scene_) {
        auto& siblings = Siblings();
        std::size_t from = SiblingIndex();
        self = std::move(siblings[from]);
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    } else {
        return; // a free-standing template owns itself through its creator
    }
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    parent_ = newParent;
    transform_.Changed();
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        targetScene->roots_.push_back(std::move(self));
    }
    SetSceneRecursive(targetScene);
    if (keepWorldPosition) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->transform_.lossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 2 gives a local 3; a zero parent scale keeps
        // the world value instead of dividing.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                  div(worldScale.z, parentScale.z)});
    }
    // Comes after the scene update, because the liveness check reads the node's scene.
    UpdateActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

} // namespace engine
