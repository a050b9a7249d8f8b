// The shared body of the list data values: the stored elements, bounds checks, insertion and removal, the
// clone walk and the dictionary and database lines. Each list class names its typed accessors itself and
// forwards them here.
#pragma once
#include "files/PK_Serialiser.h"
#include "files/data/DB_Data.h"

#include <cstddef>
#include <functional>
#include <vector>

template <typename T>
class dbArrayData : public dbData {
 public:
  int GetDataCountN() override { return static_cast<int>(m_values.size()); }

  void RemoveDataN(int position) override {
    CheckPosition(position, GetDataCountN());
    m_values.erase(m_values.begin() + position);
    SetDefault(false);
  }

  void SerialiseDictionaryData(pkSerialiser& serialiser) override {
    SerialiseDictionaryHead(serialiser);
    // The dictionary holds no default list: a count, written as 0 and dropped when read.
    int count = 0;
    serialiser.Serialise(count);
    SerialiseDictionaryTail(serialiser);
    serialiser.TextNewLine();
  }

 protected:
  explicit dbArrayData(int dataType) : dbData(dataType) {}

  // A new Derived carrying this element's data; every value goes in through insert(copy, position, value)
  // at the copy's end, and the copy then takes this element's default state.
  template <typename Derived, typename Insert>
  dbData* CloneValues(bool deepInfo, Insert insert) const {
    Derived* copy = new Derived;
    CloneData(*copy, deepInfo);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
      T value = m_values[i];
      std::invoke(insert, *copy, copy->GetDataCountN(), value);
    }
    copy->SetDefault(IsDefault());
    return copy;
  }

  void SetValue(int position, const T& value) {
    CheckPosition(position, GetDataCountN());
    m_values[position] = value;
  }

  T GetValue(int position) {
    CheckPosition(position, GetDataCountN());
    SetUsed(true);
    return m_values[position];
  }

  void InsertValue(int position, const T& value) {
    CheckPosition(position, GetDataCountN() + 1);
    m_values.insert(m_values.begin() + position, value);
    SetDefault(false);
  }

  // The database line: the default marker, then the count and each value through
  // serialiseValue(serialiser, value), in either direction.
  template <typename SerialiseValue>
  void SerialiseValues(pkSerialiser& serialiser, SerialiseValue serialiseValue) {
    if (SerialiseDefaultMarker(serialiser)) {
      if (serialiser.Input()) {
        m_values.clear();
        // The count is not trusted for a reservation: reading stops where the stream fails.
        int count = ReadCount(serialiser);
        for (int i = 0; i < count && serialiser.Good(); ++i) {
          T value{};
          serialiseValue(serialiser, value);
          if (serialiser.Good()) {
            m_values.push_back(value);
          }
        }
      } else {
        int count = GetDataCountN();
        serialiser.Serialise(count);
        for (std::size_t i = 0; i < m_values.size(); ++i) {
          T value = m_values[i];
          serialiseValue(serialiser, value);
        }
      }
    }
    serialiser.TextNewLine();
  }

  // The database line of values the serialiser reads and writes directly.
  void SerialiseValues(pkSerialiser& serialiser) {
    SerialiseValues(serialiser, [](pkSerialiser& io, T& value) { io.Serialise(value); });
  }

  std::vector<T> m_values;
};
