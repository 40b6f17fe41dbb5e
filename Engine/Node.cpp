/*
 * Keeps the transforms and active flags of a scene tree consistent. Setters store local values and
 * mark the subtree dirty; the world matrix and rotation are then recomputed together on the next
 * read, refreshing dirty parents first. The active state instead is pushed down at once, stopping
 * where nothing changes. World-space setters convert to local values through the parent and end in
 * the local setters.
 */
#include "Engine/Node.h"

#include <algorithm>

#include "Engine/TypeRegistry.h"
#include "Engine/World.h"

namespace vt {

Node::Node(World& world, std::string nodeName) : name(std::move(nodeName)), world_(&world) {}

Node::~Node() = default;

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A tree being destroyed neither lets its nodes go nor takes new ones.
  for (const Node* p = this; p; p = p->parent_)
    if (p->IsDestroyed()) return;
  for (const Node* p = newParent; p; p = p->parent_)
    if (p == this || p->IsDestroyed()) return;  // a node cannot become its own descendant

  // Read while parent_ still leads up the old chain; after the move these would give the pose
  // under the new parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  std::unique_ptr<Node> self = world_->DetachNode(this);
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    world_->AdoptRoot(std::move(self));

  MarkDirty();
  if (worldPositionStays) {
    // Keep the size too; an axis the new parent flattens to nothing keeps its local scale.
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
    // A world scale of 6 under a parent scale of 2 becomes a local scale of 3.
    Vector3 scale = localScale_;
    for (int i = 0; i < 3; ++i)
      if (parentScale[i] != 0) scale[i] = worldScale[i] / parentScale[i];
    SetLocalScale(scale);
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  // A root has no parent to switch it off, so it counts as having an active one.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Node* FindByPath(const std::vector<std::unique_ptr<Node>>& nodes, std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& node : nodes) {
    if (node->name != head) continue;
    if (slash == std::string_view::npos) return node.get();
    // A dead end falls through to the next sibling: if two nodes are named A and only the second
    // holds B, "A/B" is still found.
    if (Node* found = FindByPath(node->children(), path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Node* Node::Find(std::string_view path) const {
  return FindByPath(children_, path);
}

std::string Node::PathFromRoot() const {
  std::string path = name;
  for (const Node* n = parent_; n; n = n->parent_) path = n->name + "/" + path;
  return path;
}

// The early return relies on localToWorld() refreshing parents before children, so no clean node
// ever sits below a dirty one.
void Node::MarkDirty() {
  if (dirty_) return;  // a dirty node's descendants are dirty already
  dirty_ = true;
  for (auto& child : children_) child->MarkDirty();
}

void Node::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  dirty_ = false;  // force the walk below even if this node was dirty
  MarkDirty();
}

void Node::SetLocalRotation(const Quaternion& q) {
  localRotation_ = NormalizedRotation(q);
  dirty_ = false;
  MarkDirty();
}

void Node::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}

const Matrix4& Node::localToWorld() const {
  if (dirty_) {
    // A point is scaled first, then turned, then moved: with scale 2 and position 3 on x and no
    // turn, local x 1 lands at 5.
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    if (parent_) {
      localToWorld_ = parent_->localToWorld() * local;
      // Carried separately because the matrix axes also contain scale.
      worldRotation_ = NormalizedRotation(parent_->rotation() * localRotation_);
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return localToWorld_;
}

Vector3 Node::position() const {
  const Matrix4& m = localToWorld();
  return Vector3(m[3]);
}

Vector3 Node::lossyScale() const {
  Vector3 s = localScale_;
  for (const Node* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

Quaternion Node::rotation() const {
  // Called for its side effect of refreshing worldRotation_.
  localToWorld();
  return worldRotation_;
}

void Node::SetPosition(const Vector3& worldPosition) {
  if (parent_)
    SetLocalPosition(parent_->InverseTransformPoint(worldPosition));
  else
    SetLocalPosition(worldPosition);
}

void Node::SetRotation(const Quaternion& worldRotation) {
  // World is parent times local, so the parent's turn is taken off on the left: 90 degrees under a
  // parent at 30 about the same axis leaves 60.
  if (parent_)
    SetLocalRotation(glm::inverse(parent_->rotation()) * NormalizedRotation(worldRotation));
  else
    SetLocalRotation(worldRotation);
}

Vector3 Node::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorld() * Vector4(local, 1.0f));
}

Vector3 Node::InverseTransformPoint(const Vector3& world) const {
  return Vector3(glm::inverse(localToWorld()) * Vector4(world, 1.0f));
}

void Node::Translate(const Vector3& delta, bool worldSpace) {
  // A rotation keeps the length of delta, so a step of 1 moves one world unit even when the node
  // is scaled.
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Node::Rotate(const Vector3& eulerDegrees) {
  SetLocalRotation(localRotation_ * EulerDegrees(eulerDegrees));
}

void Node::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion q = AngleAxis(degrees, axis);
  // Only the offset from the point turns: a node at x 3 turned 180 degrees about z around x 1 goes
  // to x -1.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Under an inactive parent, SetActive changes only activeSelf_ and the walk ends here; the
  // stored choice takes effect when the parent becomes active.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (auto& c : components_) c->RefreshUpdatable();
  for (auto& child : children_) child->RefreshActive(now);
}

Component* Node::AddComponent(const TypeInfo& type) {
  std::unique_ptr<Component> c = type.create();
  Component* raw = c.get();
  // Set before Attach so that the component already has its type when the world registers it.
  raw->type_ = &type;
  Attach(std::move(c));
  return raw;
}

void Node::Attach(std::unique_ptr<Component> c) {
  c->node_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->RegisterComponent(raw);
}

void Node::RemoveComponent(Component* component) {
  if (component && component->node_ == this) world_->Destroy(component);
}

}  // namespace vt
