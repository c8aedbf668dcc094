# Tests of the securities, the customer, the customer's XML and the calculation bridge.
kursvang_add_test(NAME test_model_bridge_log SOURCES test_bridge_exceptions.cpp test_xml_log.cpp LIBS model LABEL model)
kursvang_add_test(NAME test_model_vaerdipapir SOURCES test_vaerdipapir_rules.cpp LIBS model LABEL model)
kursvang_add_test(NAME test_model_kunde SOURCES test_kunde_stamdata.cpp test_kunde_xml.cpp LIBS model LABEL model)
kursvang_add_test(NAME test_model_call_dll SOURCES test_call_dll.cpp LIBS model LABEL model)
kursvang_add_test(NAME test_model_kunde_fil SOURCES test_kunde_fil.cpp LIBS model LABEL model)
kursvang_add_test(NAME test_model_papir SOURCES test_vaerdipapir.cpp LIBS model LABEL model)
kursvang_add_test(NAME test_model_kunde_ops SOURCES test_kunde_ops.cpp LIBS model LABEL model)
kursvang_add_test(NAME test_model_kunde_kurser SOURCES test_kunde_kurser.cpp LIBS model LABEL model)
kursvang_add_test(NAME test_model_bridge_kalkyle SOURCES test_bridge_kalkyle.cpp LIBS model LABEL model)
kursvang_add_test(NAME test_model_papir_versioner SOURCES test_papir_versioner.cpp LIBS model LABEL model)
# The calculation the securities and the customer ask of, on the report fixture's couple.
kursvang_add_test(NAME test_model_beregning SOURCES test_beregning.cpp LIBS model report_fixture LABEL model)
kursvang_add_test(NAME test_model_record_convert SOURCES test_record_convert.cpp LIBS model LABEL model)
kursvang_add_test(NAME test_model_kalkyle_readback SOURCES test_kalkyle_readback.cpp LIBS model LABEL model)
# The derived records a calculation brings up to date before it hands the securities in.
kursvang_add_test(NAME test_model_afledte_data SOURCES test_afledte_data.cpp LIBS model LABEL model)
