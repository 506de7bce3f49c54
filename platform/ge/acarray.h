// AcArray<T>: the host's growable array (append, at, removeAt, setLogicalLength, find...). Indices
// are int as in the host; at() and operator[] do not check bounds, as in the host's release build.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

template <typename T>
class AcArray {
 public:
  AcArray() = default;
  explicit AcArray(int physicalLength, int growLength = 8) {
    data_.reserve(physicalLength > 0 ? physicalLength : 0);
  }
  AcArray(std::initializer_list<T> init) : data_(init) {}

  int length() const { return static_cast<int>(data_.size()); }
  int logicalLength() const { return length(); }
  int physicalLength() const { return static_cast<int>(data_.capacity()); }
  bool isEmpty() const { return data_.empty(); }
  int growLength() const { return 8; }
  AcArray& setGrowLength(int) { return *this; }
  AcArray& setLogicalLength(int n) {
    data_.resize(n > 0 ? n : 0);
    return *this;
  }
  AcArray& setPhysicalLength(int n) {
    if (n < length()) data_.resize(n > 0 ? n : 0);
    data_.reserve(n > 0 ? n : 0);
    return *this;
  }

  T& at(int i) { return data_[i]; }
  const T& at(int i) const { return data_[i]; }
  T& operator[](int i) { return data_[i]; }
  const T& operator[](int i) const { return data_[i]; }
  AcArray& setAt(int i, const T& v) {
    data_[i] = v;
    return *this;
  }
  T& first() { return data_.front(); }
  const T& first() const { return data_.front(); }
  T& last() { return data_.back(); }
  const T& last() const { return data_.back(); }
  T* asArrayPtr() { return data_.data(); }
  const T* asArrayPtr() const { return data_.data(); }

  // Returns the index of the new element, as the host does.
  int append(const T& v) {
    data_.push_back(v);
    return length() - 1;
  }
  AcArray& append(const AcArray& other) { return appendList(other); }
  AcArray& appendList(const AcArray& other) {
    data_.insert(data_.end(), other.data_.begin(), other.data_.end());
    return *this;
  }
  AcArray& insertAt(int i, const T& v) {
    data_.insert(data_.begin() + i, v);
    return *this;
  }
  AcArray& removeAt(int i) {
    data_.erase(data_.begin() + i);
    return *this;
  }
  AcArray& removeSubArray(int first, int last) {
    data_.erase(data_.begin() + first, data_.begin() + last + 1);
    return *this;
  }
  AcArray& removeFirst() { return removeAt(0); }
  AcArray& removeLast() {
    data_.pop_back();
    return *this;
  }
  AcArray& removeAll() {
    data_.clear();
    return *this;
  }
  // Removes the first element equal to v; false when there is none.
  bool remove(const T& v, int start = 0) {
    int i = findFrom(v, start);
    if (i < 0) return false;
    removeAt(i);
    return true;
  }
  bool contains(const T& v, int start = 0) const { return findFrom(v, start) >= 0; }
  bool find(const T& v, int& foundAt, int start = 0) const {
    int i = findFrom(v, start);
    if (i < 0) return false;
    foundAt = i;
    return true;
  }
  // Index of the first element equal to v, or -1.
  int find(const T& v) const { return findFrom(v, 0); }
  int findFrom(const T& v, int start) const {
    for (int i = start < 0 ? 0 : start; i < length(); ++i)
      if (data_[i] == v) return i;
    return -1;
  }
  AcArray& reverse() {
    std::reverse(data_.begin(), data_.end());
    return *this;
  }
  AcArray& swap(int i, int j) {
    std::swap(data_[i], data_[j]);
    return *this;
  }

  bool operator==(const AcArray& o) const { return data_ == o.data_; }

  auto begin() { return data_.begin(); }
  auto end() { return data_.end(); }
  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }

  std::vector<T>& vec() { return data_; }
  const std::vector<T>& vec() const { return data_; }

 private:
  std::vector<T> data_;
};
