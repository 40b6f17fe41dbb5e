#pragma once
// A node of the scene tree: a name, a transform (position, rotation and scale relative to the
// parent, with world values derived and cached), an active flag and its components. A node owns
// its children and its components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Object.h"

namespace vt {

class World;
struct TypeInfo;

class Node : public Object {
 public:
  Node(World& world, std::string name);
  ~Node() override;

  std::string name;

  World& world() const { return *world_; }
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Moves the node under another parent (nullptr: a root). With worldPositionStays the node
  // keeps its world pose (position, rotation and size), otherwise its local values. Refused
  // (nothing changes) for a move under the node itself or a descendant, and while the node or
  // the new parent is being destroyed.
  void SetParent(Node* newParent, bool worldPositionStays = true);
  // A descendant by name, or by a path of names separated by '/'.
  Node* Find(std::string_view path) const;
  // The names from the world root down to this node, joined by '/' ("Canvas/Tabs/Tab0").
  std::string PathFromRoot() const;

  // --- Transform -------------------------------------------------------------------------
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  // The rotation is stored normalised; a zero quaternion becomes the identity.
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);

  Vector3 position() const;     // world
  Quaternion rotation() const;  // world
  // The world scale: the local scales multiplied up the chain (exact unless a parent with an
  // uneven scale is turned).
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& worldPosition);
  void SetRotation(const Quaternion& worldRotation);
  const Matrix4& localToWorld() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;

  // Moves by `delta`, in world axes (worldSpace) or in the node's own axes.
  void Translate(const Vector3& delta, bool worldSpace = false);
  // Turns by Euler angles in degrees about the node's own axes.
  void Rotate(const Vector3& eulerDegrees);
  // Turns the node about the world point `point` and world axis `axis` by `degrees`: the
  // position moves along the circle and the orientation turns by the same rotation.
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

  // --- Active flag -----------------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- Components ------------------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds a component of a registered class by its type name (nullptr if unknown).
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  // Removes a component at the end of the frame (as destroying it does).
  void RemoveComponent(Component* component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> c);
  void MarkDirty();
  void RefreshActive(bool parentActive);

  World* world_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_ = IdentityRotation();
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4 localToWorld_{1.0f};
  mutable Quaternion worldRotation_ = IdentityRotation();
  mutable bool dirty_ = true;

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

// The node at a path of names separated by '/' below a list of nodes (the first match by name
// at each step that leads on), or nullptr.
Node* FindByPath(const std::vector<std::unique_ptr<Node>>& nodes, std::string_view path);

template <class T>
T* Component::GetComponent() const {
  return node_->GetComponent<T>();
}

}  // namespace vt
