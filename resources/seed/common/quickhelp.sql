-- The first-run flag (Quick Help opens by itself on the first run only) and the seven Quick Help pages,
-- one per tab of the main window in tab order. Pages are HTML shown in a narrow window: short paragraphs.

INSERT INTO tblShowQuickHelp (ShowQuickHelp) VALUES (1);

INSERT INTO tblQuickHelp (Page, QuickHelpText) VALUES
(1, '<h3>Setup</h3>
<p>Start here every time. Choose one of three ways to begin:</p>
<ul>
<li><b>Create a New Rubric</b> starts an empty rubric.</li>
<li><b>Open an Existing Rubric</b> opens a rubric you saved before (a .rub file, kept in the rubrics folder).</li>
<li><b>Create a Rubric From a Template</b> starts a new rubric from a template (.rtm), so you can reuse a rubric you like without changing the original.</li>
</ul>
<p>Then use <b>Next &gt;&gt;</b> to move through the tabs from left to right. <b>&lt;&lt; Prev</b> takes you back one tab.</p>
<p>This window follows you: it always shows the help for the tab you are on. Open it again at any time with <b>Help</b>, then <b>Quick Help</b>.</p>'),
(2, '<h3>Information</h3>
<p>Fill in the heading of your rubric:</p>
<ul>
<li><b>Rubric Title</b> and <b>Performance Task Description</b> tell students what the task is.</li>
<li><b>Teacher</b>: pick your name from the list, or type it and click <b>&lt;&lt; Add New Name To List</b>. The program remembers the last name chosen.</li>
<li><b>Grade Level</b> and <b>Course</b>: choosing a course also sets the course filter on the Criteria tab.</li>
<li><b>Class Description</b> is for your own note, such as Period 1.</li>
</ul>
<p>You must choose a course before going on. Enter the <b>School Name</b> and <b>School Address</b> once; they are kept for every rubric after that.</p>'),
(3, '<h3>Expectations</h3>
<p>Choose the curriculum expectations this task assesses.</p>
<ul>
<li><b>Course List</b> shows the overall and specific expectations of your course.</li>
<li><b>Global List</b> shows every expectation of the grade.</li>
<li><b>Look-up</b> finds expectations that contain a word you type.</li>
</ul>
<p>Select an expectation and click <b>Add Selected Expectation</b>. It appears under <b>Selected Expectations</b>. Use <b>Remove Selected Expectation</b> or <b>Remove ALL Expectations</b> to take them off.</p>
<p>Hint: you may leave this tab empty, choose your criteria first, and then click <b>Autofill Expectations</b> to add the expectations linked to those criteria.</p>'),
(4, '<h3>Criteria</h3>
<p>The list on the left holds the criteria you can use. Narrow it with the <b>Criteria Filters</b>: course, task type, chart category and expectation. Click the <b>x</b> beside a filter to clear it. <b>Word Search</b> keeps only the criteria that contain a word.</p>
<p>Click a criterion to see its four level descriptions under the list. Add it with <b>Add Selected Criteria</b> or drag it into one of the four category lists: Knowledge, Thinking, Communication or Application.</p>
<p>To write a criterion of your own, click <b>Create your own criteria</b>.</p>
<p>If a filter shows nothing, try using fewer filters.</p>'),
(5, '<h3>Print Format</h3>
<p>Decide how the student copy of the rubric looks.</p>
<ul>
<li>Click the picture that shows the levels in the order you want: 1 to 4, or 4 to 1.</li>
<li>Choose <b>Portrait</b> or <b>Landscape</b>. Landscape gives long level descriptions more room.</li>
<li>Pick a <b>Font Size</b> from 8 to 12.</li>
<li><b>Print expectations in full</b> prints the whole text of each expectation instead of its code.</li>
<li><b>Include Marking Column</b> adds a column for your marks.</li>
</ul>'),
(6, '<h3>View/Edit</h3>
<p>This grid shows your rubric as it will print: each criterion with its four levels, grouped by category.</p>
<p>To change a criterion or a level description, <b>double-click</b> its cell and type your own words. Your change is kept in this rubric only; the curriculum list is not changed.</p>
<p>To add a criterion of your own, click <b>Create your own criteria</b>.</p>
<p>Remember to click <b>Save</b> when you are happy with your rubric.</p>'),
(7, '<h3>Print</h3>
<p>Print or preview the rubric and three companion sheets for your own use:</p>
<ul>
<li><b>The Rubric</b>: the student copy. <b>Preview</b> shows it on screen first.</li>
<li><b>Teacher&#39;s Companion Information Sheet</b>: the task, the expectations in full and the criteria.</li>
<li><b>Leveled Marking Sheet</b> and <b>Checklist Marking Sheet</b>: quick sheets for marking a class.</li>
</ul>
<p><b>MSWord Export</b> and <b>WordPerfect Export</b> save the rubric as a document you can change in your word processor. Exported files go to the export folder unless you choose another place.</p>');
