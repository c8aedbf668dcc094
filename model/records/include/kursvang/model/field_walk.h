// The walks over a record's field table (field_table.h): one loop per task,
// so adding a field to a record is one line in its table. Each walk covers
// only the table it is given; a derived record's override calls its base
// first, as the stored layout puts the base's fields first.
#pragma once

#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/excel_sink.h"
#include "kursvang/model/field_table.h"
#include "kursvang/model/xml_transformer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kursvang::felt {

/// A record's table, built once: built on every call, a large table cost its
/// construction on every save, load and reset.
template <class R>
const auto& Tabel(const R&) {
    static const auto tabel = R::Felter();
    return tabel;
}

namespace detail {

template <class Table, class F>
constexpr void each(const Table& table, F&& f) {
    std::apply([&](const auto&... entry) { (f(entry), ...); }, table);
}

template <class T>
void write(TStrmDskObj& strm, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        strm.WriteObjStringValue(value);
    } else if constexpr (std::is_same_v<T, double>) {
        strm.WriteDouble(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        strm.WriteBool(value);
    } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, std::uint8_t>) {
        static_assert(sizeof(T) == 1, "an enum is stored in one byte");
        strm.WriteU8(static_cast<std::uint8_t>(value));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        strm.WriteI32(value);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        strm.WriteI16(value);
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        strm.WriteU16(value);
    } else {
        static_assert(sizeof(T) == 0, "no stored form for this type");
    }
}

template <class T>
T read(TStrmDskObj& strm) {
    if constexpr (std::is_same_v<T, std::string>) {
        return strm.ReadObjStringValue();
    } else if constexpr (std::is_same_v<T, double>) {
        return strm.ReadDouble();
    } else if constexpr (std::is_same_v<T, bool>) {
        return strm.ReadBool();
    } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, std::uint8_t>) {
        return static_cast<T>(strm.ReadU8());
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return strm.ReadI32();
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return strm.ReadI16();
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return strm.ReadU16();
    } else {
        static_assert(sizeof(T) == 0, "no stored form for this type");
    }
}

template <class R, class T>
void writeXml(TXmlTransformer& xml, const Field<R, T>& f, const T& value) {
    switch (f.xmlForm) {
    case Form::Date:
    case Form::DateOrBlank:
    case Form::DateTimeOrBlank:
        if constexpr (std::is_same_v<T, double>) {
            xml.AddDate(f.xmlName, value);
        }
        return;
    case Form::Text:
        xml.AddString(f.xmlName, f.xmlText(value));
        return;
    case Form::Flag:
        xml.AddBoolean(f.xmlName, value == f.flagValue ? 1 : 0);
        return;
    case Form::NonZero:
        if constexpr (std::is_arithmetic_v<T>) {
            xml.AddBoolean(f.xmlName, value != 0 ? 1 : 0);
        }
        return;
    case Form::ByType:
        break;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        xml.AddString(f.xmlName, value);
    } else if constexpr (std::is_same_v<T, double>) {
        xml.AddFloat(f.xmlName, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        xml.AddBoolean(f.xmlName, value ? 1 : 0);
    } else {
        xml.AddInteger(f.xmlName, static_cast<std::int64_t>(value), false);
    }
}

template <class R, class T>
void writeCell(TExcelSink& sink, const Field<R, T>& f, const T& value) {
    switch (f.cellForm) {
    case Form::Date:
    case Form::DateOrBlank:
    case Form::DateTimeOrBlank:
        if constexpr (std::is_same_v<T, double>) {
            if (value == 0 && f.cellForm != Form::Date) {
                sink.AddText("");
            } else if (f.cellForm == Form::DateTimeOrBlank) {
                sink.AddDateTime(value);
            } else {
                sink.AddDate(value);
            }
        }
        return;
    case Form::Text:
    case Form::Flag:
    case Form::NonZero:
        sink.AddText(f.cellText(value));
        return;
    case Form::ByType:
        break;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        sink.AddText(value);
    } else {
        sink.AddNumber(static_cast<double>(value));
    }
}

template <class E>
struct Kind {
    static constexpr bool field = false, child = false, column = false, xmlItem = false;
};
template <class R, class T>
struct Kind<Field<R, T>> {
    static constexpr bool field = true, child = false, column = false, xmlItem = false;
};
template <class R, class C>
struct Kind<Child<R, C>> {
    static constexpr bool field = false, child = true, column = false, xmlItem = false;
};
template <class R>
struct Kind<Column<R>> {
    static constexpr bool field = false, child = false, column = true, xmlItem = false;
};
template <class R>
struct Kind<XmlItem<R>> {
    static constexpr bool field = false, child = false, column = false, xmlItem = true;
};

// The position an entry takes among the XML fields; -1: not written.
template <class E>
constexpr int xmlKey(const E& e, int index) {
    if constexpr (Kind<E>::field) {
        return e.xmlName == nullptr ? -1 : (e.xmlPos >= 0 ? e.xmlPos : index);
    } else if constexpr (Kind<E>::child) {
        return !e.inXml ? -1 : (e.xmlPos >= 0 ? e.xmlPos : index);
    } else if constexpr (Kind<E>::xmlItem) {
        return e.xmlPos >= 0 ? e.xmlPos : index;
    } else {
        return -1;
    }
}

} // namespace detail

// Gives every reset field its initial value (Init's "new object" part).
template <class R, class Table>
void ResetFields(R& r, const Table& table) {
    detail::each(table, [&](const auto& e) {
        if constexpr (detail::Kind<std::decay_t<decltype(e)>>::field) {
            if (e.reset) {
                r.*e.member = e.initial;
            }
        }
    });
}

// Writes the fields in stored order, owned objects in their place.
template <class R, class Table>
void SaveFields(const R& r, const Table& table, TStrmDskObj& strm) {
    detail::each(table, [&](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (detail::Kind<E>::field) {
            detail::write(strm, r.*e.member);
        } else if constexpr (detail::Kind<E>::child) {
            (r.*e.member)->Save(strm);
        }
    });
}

// Reads the fields a file of `version` stores, in stored order; a field newer
// than the file keeps its value. A band whose bytes differ otherwise has its
// own step beside the call.
template <class R, class Table>
void LoadFields(R& r, const Table& table, TStrmDskObj& strm, std::int32_t version) {
    detail::each(table, [&](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (detail::Kind<E>::field) {
            if (e.since <= version) {
                r.*e.member = detail::read<std::decay_t<decltype(r.*e.member)>>(strm);
            }
        } else if constexpr (detail::Kind<E>::child) {
            if (e.since <= version) {
                using C = typename std::decay_t<decltype(r.*e.member)>::element_type;
                r.*e.member = strm.ReadObj<C>(e.regId);
                (r.*e.member)->SetOwner(&r);
            }
        }
    });
}

// Copies the copied fields; owned objects when `mode` is not 0.
template <class R, class Table>
void AssignFields(R& r, const R& src, const Table& table, std::uint8_t mode, std::int32_t key,
                  std::int32_t extra) {
    detail::each(table, [&](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (detail::Kind<E>::field) {
            if (e.copy != nullptr) {
                e.copy(r, src.*e.member);
            } else if (e.copied) {
                r.*e.member = src.*e.member;
            }
        } else if constexpr (detail::Kind<E>::child) {
            if (e.copied && mode != 0 && r.*e.member && src.*e.member) {
                (r.*e.member)->Assign(*(src.*e.member), 1, key, extra);
            }
        }
    });
}

// True when every compared field is equal by its rule, and, when `mode` is
// not 0, every owned object.
template <class R, class Table>
bool FieldsEqual(const R& a, const R& b, const Table& table, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) {
    bool equal = true;
    detail::each(table, [&](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (detail::Kind<E>::field) {
            using T = std::decay_t<decltype(a.*e.member)>;
            if (!equal || e.compare == Compare::None) {
                return;
            }
            if (e.equal != nullptr) {
                equal = e.equal(a.*e.member, b.*e.member);
                return;
            }
            if constexpr (std::is_same_v<T, double>) {
                if (e.compare == Compare::Round2) {
                    equal = RoundDec(2, a.*e.member) == RoundDec(2, b.*e.member);
                    return;
                }
            }
            equal = a.*e.member == b.*e.member;
        }
    });
    if (equal && mode != 0) {
        detail::each(table, [&](const auto& e) {
            if constexpr (detail::Kind<std::decay_t<decltype(e)>>::child) {
                equal = equal && (!e.copied || (a.*e.member)->IsEqual((b.*e.member).get(), 1, key, extra));
            }
        });
    }
    return equal;
}

namespace detail {

// Writes entry I of a table into the XML.
template <class R, class Table, std::size_t I>
void writeXmlEntry(const R& r, const Table& table, TXmlTransformer& xml, TXmlMapper* mapper) {
    const auto& e = std::get<I>(table);
    using E = std::decay_t<decltype(e)>;
    if constexpr (Kind<E>::field) {
        writeXml(xml, e, r.*e.member);
    } else if constexpr (Kind<E>::child) {
        (r.*e.member)->WriteXml(xml, mapper);
    } else if constexpr (Kind<E>::xmlItem) {
        e.write(xml, r);
    }
}

template <class R, class Table, std::size_t... I>
constexpr auto xmlEntryWriters(std::index_sequence<I...>) {
    using Writer = void (*)(const R&, const Table&, TXmlTransformer&, TXmlMapper*);
    return std::array<Writer, sizeof...(I)>{&writeXmlEntry<R, Table, I>...};
}

// The entries a table writes to XML, in their XML order.
template <std::size_t N>
struct XmlOrder {
    std::array<std::size_t, N> entries{};
    std::size_t count = 0;
};

// Table order unless an entry names its place; entries of one place in table
// order; a place beyond twice the table's size is never written.
template <class Table>
constexpr auto xmlOrder(const Table& table) {
    constexpr std::size_t n = std::tuple_size_v<Table>;
    std::array<int, n> places{};
    int index = 0;
    each(table, [&](const auto& e) {
        places[static_cast<std::size_t>(index)] = xmlKey(e, index);
        ++index;
    });
    XmlOrder<n> order;
    for (std::size_t i = 0; i < n; ++i) {
        const int place = places[i];
        if (place < 0 || place >= static_cast<int>(2 * n)) {
            continue;
        }
        std::size_t j = order.count++;
        for (; j > 0 && places[order.entries[j - 1]] > place; --j) {
            order.entries[j] = order.entries[j - 1];
        }
        order.entries[j] = i;
    }
    return order;
}

template <class R, class Table>
void writeXmlInOrder(const R& r, const Table& table, const XmlOrder<std::tuple_size_v<Table>>& order,
                     TXmlTransformer& xml, TXmlMapper* mapper) {
    constexpr std::size_t n = std::tuple_size_v<Table>;
    static constexpr auto writers = xmlEntryWriters<R, Table>(std::make_index_sequence<n>{});
    for (std::size_t j = 0; j < order.count; ++j) {
        writers[order.entries[j]](r, table, xml, mapper);
    }
}

} // namespace detail

// Writes the XML fields of `table` in their XML order; an owned object writes
// its own fields.
template <class R, class Table>
void WriteXmlFields(const R& r, const Table& table, TXmlTransformer& xml, TXmlMapper* mapper) {
    detail::writeXmlInOrder(r, table, detail::xmlOrder(table), xml, mapper);
}

// The same for the record's own table, whose XML order is settled once, at
// its first use: a large customer writes a hundred thousand movements. (Not a
// constant expression: the tables hold strings, which not every compiler
// can make at compile time.)
template <class R>
void WriteXmlFields(const R& r, TXmlTransformer& xml, TXmlMapper* mapper) {
    static const auto order = detail::xmlOrder(R::Felter());
    detail::writeXmlInOrder(r, Tabel(r), order, xml, mapper);
}

// Writes the record's own spreadsheet cells (or their headers) in column order.
template <class R, class Table>
void WriteColumns(const R& r, const Table& table, bool header, TExcelSink& sink) {
    constexpr int n = static_cast<int>(std::tuple_size_v<Table>);
    for (int col = 0; col < n; ++col) {
        detail::each(table, [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (detail::Kind<E>::field || detail::Kind<E>::column) {
                if (e.column != col) {
                    return;
                }
                if (header) {
                    sink.AddText(e.header);
                } else if constexpr (detail::Kind<E>::field) {
                    detail::writeCell(sink, e, r.*e.member);
                } else {
                    e.write(sink, r);
                }
            }
        });
    }
}

} // namespace kursvang::felt
