// test_pch.cpp -- the unit that builds the test suites' shared precompiled header.
