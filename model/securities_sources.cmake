# Securities, the customer, the customer's XML and the calculation bridge with its call log.
target_sources(model PRIVATE
    src/dll_exceptions.cpp
    src/text_bridge.cpp
    src/xml_log.cpp
    src/xml_log_records.cpp
    src/kunde_stamdata.cpp
    src/kunde_xml.cpp
    src/vaerdipapir_rules.cpp
    src/vaerdi_papir.cpp
    src/vaerdi_papir_upkeep.cpp
    src/aktie.cpp
    src/obligation.cpp
    src/kunde.cpp
    src/kunde_ops.cpp
    src/record_convert.cpp
    src/call_dll.cpp
    src/call_dll_handin.cpp
    src/call_dll_readback.cpp
    src/call_dll_ops.cpp
    src/kalkyle_library.cpp
)
target_link_libraries(model PUBLIC Kalkyle)
